// The numeric drag widget through the harness: drag speed and Shift, the range applied only on change,
// typing with the own parser and with a hook, prefix, suffix, decimals and the formatters.
#include "toolkit/widgets/drag_value.h"

#include <gtest/gtest.h>

#include "toolkit/text_edit/text_edit_state.h"
#include "toolkit/ui/focus.h"
#include "toolkit/widgets/tests/widget_fixture.h"

namespace veltrane::toolkit::testing {
namespace {

const WidgetId kDragId = WidgetId::from_text("drag");
// Every press and click of the fixture lands here, so the point must stay on the widget.
const Vec2 kGrab{10.0f, 8.0f};


// The harness lives as long as the fixture, so focus, memory and clock carry over from frame to
// frame, while the DragValue is built anew each time around the same `value`. `before` runs ahead
// of the widget and can change the style or memory it will see; `configure` runs after the id is
// set and before the widget is shown.
struct DragFixture {
    Harness harness;
    float value = 0.0f;
    Response response;
    std::function<void(DragValue&)> configure = [](DragValue&) {};
    std::function<void(Ui&)> before = [](Ui&) {};

    FrameResult frame(std::vector<Event> events = {}) {
        return run_in_root(harness, std::move(events), [&](Ui& ui) {
            before(ui);
            DragValue drag(value);
            drag.id(kDragId);
            configure(drag);
            response = drag.show(ui);
        });
    }
    // Presses at kGrab, moves by each offset in its own frame, and releases.
    void drag(const std::vector<float>& moves, Modifiers modifiers = {}) {
        // Set on the base input so the modifiers hold for the press, the moves and the release
        // alike. They are cleared at the end, or later frames of the same fixture would still run
        // with them.
        harness.base_input().modifiers = modifiers;
        frame({move_to(kGrab), button_down(kGrab)});
        Vec2 at = kGrab;
        // Offsets add up: {10, 1} ends 11 points right of kGrab, reached in two frames.
        for (float dx : moves) {
            at = at + Vec2{dx, 0.0f};
            frame({move_to(at)});
        }
        frame({button_up(at)});
        harness.base_input().modifiers = {};
    }
    // Clicks the widget, types the text in the next frame and ends with the key.
    void type(const std::string& text, Key end = Key::Enter) {
        // The click and the typing need separate frames, because the edit has to be open before it
        // can take text. Ctrl+A then makes the new text replace the old one whole.
        frame(click(kGrab));
        frame({press(Key::A, Modifiers::with_ctrl()), TextEvent{text}});
        frame({press(end)});
        // An idle frame after the end key, so an edit left behind by the lost focus is finished
        // before a test looks at the value or the memory.
        frame();
    }
};

TEST(DragValueWidget, DragsAtTheSpeedPerPointAndFinerWithShift) {
    struct Case {
        const char* name;
        std::vector<float> moves;
        Modifiers modifiers;
        float value;
    };
    // At 0.2 per point, 10 points give 2.0 and 11 give 2.2; with Shift a point is worth 0.02, so
    // 11 give 0.22. The first move counts in full: the distance needed to tell a drag from a click
    // is not taken off.
    const std::vector<Case> cases = {
        {"speed 0.2 per point", {10.0f}, {}, 2.0f},
        {"one point more", {10.0f, 1.0f}, {}, 2.2f},
        {"left decreases", {-10.0f}, {}, -2.0f},
        {"shift is ten times finer", {10.0f}, Modifiers::with_shift(), 0.2f},
        {"shift keeps finer steps", {10.0f, 1.0f}, Modifiers::with_shift(), 0.22f},
        {"a wobble inside the click distance changes nothing", {3.0f}, {}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFixture f;
        f.configure = [](DragValue& d) { d.speed(0.2); };
        f.frame();
        f.drag(c.moves, c.modifiers);
        EXPECT_FLOAT_EQ(f.value, c.value);
    }
}

TEST(DragValueWidget, DragStartAndStopReachTheResponse) {
    DragFixture f;
    f.frame();
    f.frame({move_to(kGrab), button_down(kGrab)});
    // A press alone is not yet a drag, since it may still become a click. The 10-point move in the
    // next frame decides it and changes the value at once.
    EXPECT_FALSE(f.response.drag_started);
    f.frame({move_to(kGrab + Vec2{10.0f, 0.0f})});
    EXPECT_TRUE(f.response.drag_started);
    EXPECT_TRUE(f.response.changed);
    f.frame({button_up(kGrab + Vec2{10.0f, 0.0f})});
    EXPECT_TRUE(f.response.drag_stopped);
    // One more frame, so that an edit opened late by the release would show up in the focus or the
    // memory.
    f.frame();
    EXPECT_FALSE(focused_after_frame(f.harness, kDragId)) << "a drag never turns into an edit";
    EXPECT_EQ(f.harness.memory().find<DragValueEditText>(kDragId), nullptr);
}

TEST(DragValueWidget, TheRangeAppliesOnlyWhenTheUserChangesTheValue) {
    // "Range flag off with a value of 3.0: the value stays 3.0 until dragged; any drag clamps it into
    // [0, 1]."
    struct Case {
        const char* name;
        float start;
        double min;
        double max;
        std::vector<float> moves;
        float value;
    };
    // With speed 0.05 the drags give 3.0 + 0.5 = 3.5 and 3.0 - 0.35 = 2.65, both clamped to 1, and
    // -2.0 + 0.35 = -1.65, clamped to 0. The reversed range meets 0.5 - 0.5 = 0 and still yields
    // 1, its first bound.
    const std::vector<Case> cases = {
        {"shown unclamped", 3.0f, 0.0, 1.0, {}, 3.0f},
        {"dragged up", 3.0f, 0.0, 1.0, {10.0f}, 1.0f},
        {"dragged down", 3.0f, 0.0, 1.0, {-7.0f}, 1.0f},
        {"below the range", -2.0f, 0.0, 1.0, {7.0f}, 0.0f},
        {"inside", 0.5f, 0.0, 1.0, {-10.0f}, 0.0f},
        {"wrong order gives the first bound", 0.5f, 1.0, 0.0, {-10.0f}, 1.0f},
        {"not a number gives the first bound", std::numeric_limits<float>::quiet_NaN(), -1.0, 1.0, {10.0f}, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFixture f;
        f.value = c.start;
        f.configure = [&](DragValue& d) { d.speed(0.05).range(c.min, c.max); };
        // The first frame is kept because its texts show the value before any input. An empty move
        // list still presses and releases, so the unclamped 3.0 has to survive a click as well.
        const FrameResult shown = f.frame();
        f.frame();
        f.drag(c.moves);
        EXPECT_FLOAT_EQ(f.value, c.value);
        if (c.moves.empty()) {
            EXPECT_EQ(shown_texts(shown).front(), "3");
        }
    }
}

TEST(DragValueWidget, TypedTextIsReadByTheOwnParserOrTheHook) {
    // Shows that a hook can adapt the text and hand it on to the toolkit's own parser: "1,25"
    // becomes "1.25", which the own parser alone would refuse.
    const NumberParser comma_parser = [](std::string_view text) {
        std::string copy(text);
        std::replace(copy.begin(), copy.end(), ',', '.');
        return parse_number_text_default(copy);
    };
    struct Case {
        const char* typed;
        bool comma_hook;
        float value;
    };
    // A refused text shows as the starting 0.5. That covers the spelled-out non-finite values, the
    // empty text and 1e999, which is too large for a double.
    const std::vector<Case> cases = {
        {"0.75", false, 0.75f},  {"-3", false, -3.0f},       {"1,5", false, 0.5f},  // refused: kept
        {"1,25", true, 1.25f},   {"nan", false, 0.5f},       {"inf", false, 0.5f},
        {"infinity", false, 0.5f}, {"1e999", false, 0.5f},   {"", false, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DragFixture f;
        f.value = 0.5f;
        f.configure = [&](DragValue& d) {
            // With live updates off, a new value can only come from ending the edit, not from a
            // frame in the middle of typing.
            d.speed(0.01).update_while_editing(false);
            if (c.comma_hook) d.parser(comma_parser);
        };
        f.frame();
        f.type(c.typed);
        EXPECT_FLOAT_EQ(f.value, c.value);
        // Both entries under the id must go. A text left here would be taken up by the next edit
        // in place of the current value.
        EXPECT_EQ(f.harness.memory().find<DragValueEditText>(kDragId), nullptr);
        EXPECT_FALSE(TextEditState::load(f.harness.memory(), kDragId));
    }
}

TEST(DragValueWidget, AClickSwitchesToEditingWithTheTextAllSelectedUnderTheId) {
    DragFixture f;
    f.value = 2.5f;
    f.configure = [](DragValue& d) { d.speed(0.1).prefix("x ").suffix(" dB"); };
    FrameResult frame = f.frame();
    EXPECT_EQ(shown_texts(frame).front(), "x 2.5 dB");
    f.frame(click(kGrab));
    frame = f.frame();
    const DragValueEditText* edit = f.harness.memory().find<DragValueEditText>(kDragId);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text, "2.5");
    // The range covers the three characters of "2.5" only: prefix and suffix are display, not part
    // of the text being edited.
    EXPECT_EQ(TextEditState::load(*frame.memory, kDragId)->selection(), (CharRange{0, 3}));
    EXPECT_EQ(shown_texts(frame).front(), "2.5");
    EXPECT_TRUE(frame.platform.ime);
}

TEST(DragValueWidget, TheCallersOwnEditTextIsKept) {
    // The UI kit stores the full-precision text (and its selection) once the id has focus.
    DragFixture f;
    f.value = 0.1f;
    f.before = [&](Ui& ui) {
        Memory& memory = ui.ctx().memory();
        // Both conditions matter: the text is stored only once the id has focus, and only while
        // there is none, so later frames do not overwrite what is being typed. Running before the
        // widget puts this text in place first.
        if (has_focus(ui.ctx(), kDragId) && memory.find<DragValueEditText>(kDragId) == nullptr) {
            memory.write(kDragId, DragValueEditText{"0,100000001"});
            TextEditState state;
            // Selects all 11 characters of the stored text, as the widget does for its own.
            state.select(0, 11);
            state.store(memory, kDragId);
        }
    };
    f.frame();
    f.frame(click(kGrab));
    const FrameResult frame = f.frame();
    EXPECT_EQ(shown_texts(frame).front(), "0,100000001");
}

TEST(DragValueWidget, UpdateWhileEditingAndEscape) {
    DragFixture f;
    f.value = 1.0f;
    f.frame();
    f.frame(click(kGrab));
    f.frame({press(Key::A, Modifiers::with_ctrl()), TextEvent{"4"}});
    EXPECT_FLOAT_EQ(f.value, 4.0f);
    EXPECT_TRUE(f.response.changed);

    // Switched in the middle of an edit: the text grows from "4" to "42", yet the value stays at
    // the 4 already written. Escape then drops "42" but does not bring back the 1 from before the
    // edit.
    f.configure = [](DragValue& d) { d.update_while_editing(false); };
    f.frame({TextEvent{"2"}});
    EXPECT_FLOAT_EQ(f.value, 4.0f);
    f.frame({press(Key::Escape)});
    f.frame();
    EXPECT_FLOAT_EQ(f.value, 4.0f) << "Escape drops the typed text";
    EXPECT_FALSE(focused_after_frame(f.harness, kDragId));
    EXPECT_EQ(f.harness.memory().find<DragValueEditText>(kDragId), nullptr);
}

TEST(DragValueWidget, DecimalsAndFormatters) {
    struct Case {
        const char* name;
        std::function<void(DragValue&)> configure;
        std::function<void(Ui&)> style;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"fixed decimals", [](DragValue& d) { d.fixed_decimals(2); }, {}, "0.50"},
        {"two decimals more than the speed needs", [](DragValue& d) { d.speed(1.0); }, {}, "0.5"},
        {"style's formatter", {}, [](Ui& ui) {
             ui.style_mut().number_formatter = [](double v, int, int) { return format_number_default(v, 0, 3).append(" s"); };
         }, "0.5 s"},
        {"own formatter over the style's", [](DragValue& d) {
             d.formatter([](double v, int lo, int hi) { return format_number_default(v, lo, hi).append(" own"); });
         }, [](Ui& ui) { ui.style_mut().number_formatter = [](double, int, int) { return std::string("style"); }; }, "0.5 own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFixture f;
        f.value = 0.5f;
        f.configure = [&](DragValue& d) {
            // Set ahead of the case's own settings so that a case can replace it. With speed 1.0
            // the text is still "0.5", not rounded to a whole number.
            d.speed(0.1);
            if (c.configure) c.configure(d);
        };
        // An empty std::function would throw when called, so a case without a style hook keeps the
        // fixture's no-op.
        if (c.style) f.before = c.style;
        EXPECT_EQ(shown_texts(f.frame()).front(), c.text);
    }
}

TEST(DragValueWidget, TheExplanationTooltipFollowsTheStyle) {
    for (bool explain : {true, false}) {
        SCOPED_TRACE(explain);
        DragFixture f;
        f.before = [&](Ui& ui) { ui.style_mut().explanation_tooltips = explain; };
        f.frame();
        f.frame({move_to(kGrab)});
        // Hovering has to last before a tooltip appears, so the clock moves on a second with the
        // pointer at rest; the frame after that is the one to inspect.
        f.harness.advance(1.0);
        const FrameResult frame = f.frame();
        bool explained = false;
        // Looks through all the texts, as the tooltip is drawn besides the widget's own, and
        // matches a part because the explanation also depends on the value.
        for (const std::string& text : shown_texts(frame)) explained |= text.find("Drag to change") != std::string::npos;
        EXPECT_EQ(explained, explain);
    }
}

}  // namespace
}  // namespace veltrane::toolkit::testing
