// The search field through the harness: Escape that clears and then leaves, the composition guard, the
// clear button and the magnifier target, the focus lock, accessibility, and the width thresholds.
#include "ui_kit/components/search_field/search_field.h"

#include <gtest/gtest.h>

#include "toolkit/ui/focus.h"
#include "toolkit/widgets/text_edit.h"
#include "toolkit/widgets/tests/widget_fixture.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit::testing;
using toolkit::ImeEvent;
using toolkit::Key;
using toolkit::Rect;
using toolkit::Ui;
using toolkit::Vec2;
using toolkit::WidgetId;

constexpr uint64_t kSource = 3;
// Points in a field 280 wide at the origin: the magnifier is centred 15 from the left edge, and
// the clear button 14 from the right, at 266.
const Vec2 kInText{100, 14};
const Vec2 kMagnifier{15, 14};
const Vec2 kClear{266, 14};
const Vec2 kBelow{100, 60};

// A 280-point search field at the top left, and a plain text edit under it to move focus to.
struct SearchFixture {
    Harness harness;
    std::string text;
    std::string other;
    SearchFieldOptions options;
    SearchFieldOutput out;
    bool enabled = true;

    SearchFixture() {
        // Points into this same object, so a copied or moved fixture would still edit the text of
        // the first one.
        options.text = &text;
        options.placeholder = "Search presets";
        options.clear_label = "Clear";
        options.id_source = kSource;
        options.size_class = ControlSize::Medium;
    }
    FrameResult frame(std::vector<toolkit::Event> events = {}) {
        return run_in_root(harness, std::move(events), [&](Ui& ui) {
            // The scope limits set_enabled to the search field; the plain edit below stays
            // enabled. It also adds the child level that field_id has to repeat.
            ui.scope([&](Ui& region) {
                region.set_enabled(enabled);
                out = search_field_input(region, options);
            });
            ui.add_space(20);
            toolkit::TextEdit(other).id(kOtherId).show(ui);
        });
    }
    // Focuses the field and types the text.
    void focus_and_type(const std::string& typed) {
        // The first frame puts the field in place so that the click in the second has something to
        // hit; the typing in the third then goes to the focused input.
        frame();
        frame(click(kInText));
        frame({toolkit::TextEvent{typed}});
    }
    WidgetId field_id() const {
        // Rebuilds the id path by hand: the root, its first scope, then id_source as
        // search_field_input derives it. A change to the nesting in frame or to that derivation
        // must be repeated here.
        return WidgetId::from_text("toolkit.root").child_indexed("child", 0).child_number(kSource);
    }
    WidgetId input_id() const { return field_id().child("input"); }
    WidgetId clear_id() const { return field_id().child("clear"); }
    bool input_focused() { return focused_after_frame(harness, input_id()); }
    // Reads the flag guard_composition stores, under the same child name.
    bool composing() { return harness.memory().read_or_default<bool>(input_id().child("ime-composition")); }

    static inline const WidgetId kOtherId = WidgetId::from_text("other");
};

TEST(SearchFieldEscape, ClearsWithUndoThenLeaves) {
    SearchFixture f;
    f.focus_and_type("reverb");
    ASSERT_EQ(f.text, "reverb");
    FrameResult frame = f.frame({press(Key::Escape)});
    EXPECT_EQ(f.text, "");
    EXPECT_TRUE(f.out.cleared);
    EXPECT_TRUE(f.out.response.changed);
    EXPECT_TRUE(f.input_focused());
    // The clearing is announced as an edit from the old text to nothing, with the placeholder as hint.
    ASSERT_FALSE(frame.access.events.empty());
    // The field reports its own event after the text edit has run, so the last one is checked.
    const toolkit::AccessEvent& event = frame.access.events.back();
    EXPECT_EQ(event.kind, toolkit::AccessEventKind::TextEdited);
    EXPECT_EQ(event.previous_text, "reverb");
    EXPECT_EQ(event.new_text, "");
    EXPECT_EQ(event.hint, "Search presets");

    f.frame({press(Key::Z, toolkit::Modifiers::with_ctrl())});
    EXPECT_EQ(f.text, "reverb") << "undo brings the query back";

    // The caller empties the text directly, so the next Escape finds nothing to clear and takes
    // the path that gives up the focus.
    f.text.clear();
    f.frame();
    f.frame({press(Key::Escape)});
    EXPECT_FALSE(f.out.cleared);
    EXPECT_FALSE(f.input_focused()) << "Escape on an empty field leaves it";
}

TEST(SearchFieldEscape, BelongsToAnInputMethodComposition) {
    struct Case {
        const char* name;
        std::vector<toolkit::Event> before;  // a frame ahead of the Escape
        std::vector<toolkit::Event> with_escape;
    };
    // The two cases reach the guard by different ways: in the first the flag stored by the frame
    // before holds Escape back, in the second the mere presence of an input-method event does,
    // since Enabled alone does not start a composition.
    const Case cases[] = {
        {"pre-edit in progress", {ImeEvent{ImeEvent::Kind::Enabled, ""}, ImeEvent{ImeEvent::Kind::Preedit, "ka"}},
         {press(Key::Escape)}},
        {"input-method event in the same frame", {}, {ImeEvent{ImeEvent::Kind::Enabled, ""}, press(Key::Escape)}},
    };
    for (const Case& c : cases) {
        SearchFixture f;
        f.focus_and_type("mix");
        f.frame(c.before);
        // Taken after the preparing frame, so whatever the pre-edit did to the text does not count
        // against the Escape.
        const std::string before = f.text;
        f.frame(c.with_escape);
        EXPECT_EQ(f.text, before) << c.name;
        EXPECT_FALSE(f.out.cleared) << c.name;
        EXPECT_TRUE(f.input_focused()) << c.name;
    }
}

TEST(SearchFieldEscape, TabOrAPointerPressEndsTheCompositionFlag) {
    // The pointer press lands in the query itself: any press ends the flag, even one that leaves
    // the input focused.
    const std::vector<toolkit::Event> interruptions[] = {{press(Key::Tab)}, {button_down(kInText), button_up(kInText)}};
    for (const auto& interruption : interruptions) {
        SearchFixture f;
        f.focus_and_type("eq");
        f.frame({ImeEvent{ImeEvent::Kind::Enabled, ""}, ImeEvent{ImeEvent::Kind::Preedit, "e"}});
        // Makes sure the flag was set at all; otherwise the check after the interruption would
        // prove nothing.
        ASSERT_TRUE(f.composing());
        f.frame(interruption);
        EXPECT_FALSE(f.composing());
    }
}

TEST(SearchFieldClearButton, ClearsByClickAndByKeyboardKeepingFocusInTheInput) {
    SearchFixture f;
    f.focus_and_type("bass");
    f.frame(click(kClear));
    EXPECT_EQ(f.text, "");
    EXPECT_TRUE(f.out.cleared);
    // The text edit did not make this change itself; the field marks the response once the button
    // has cleared the text.
    EXPECT_TRUE(f.out.response.changed);
    f.frame();
    EXPECT_TRUE(f.input_focused());

    f.frame({toolkit::TextEvent{"bass"}});
    f.frame();  // the clear button shows from the frame after the typing
    // The button is a Tab stop after the input, and Enter on it must act like a click, including
    // the return of focus to the input.
    f.frame({press(Key::Tab)});
    f.frame();
    EXPECT_TRUE(focused_after_frame(f.harness, f.clear_id())) << "Tab reaches the clear button";
    f.frame({press(Key::Enter)});
    EXPECT_EQ(f.text, "");
    EXPECT_TRUE(f.out.cleared);
    f.frame();
    EXPECT_TRUE(f.input_focused());
}

TEST(SearchField, TheMagnifierFocusesTheInputAndADisabledRegionIgnoresEverything) {
    SearchFixture f;
    f.frame();
    f.frame(click(kMagnifier));
    f.frame();
    EXPECT_TRUE(f.input_focused());

    SearchFixture off;
    // With text in a field this wide the clear button is present, so the click at 266 really hits
    // it and is turned down only because the region is disabled.
    off.text = "drums";
    off.enabled = false;
    off.frame();
    off.frame(click(kMagnifier));
    off.frame(click(kClear));
    off.frame({press(Key::Escape)});
    EXPECT_EQ(off.text, "drums");
    EXPECT_FALSE(off.out.cleared);
    EXPECT_FALSE(off.input_focused());
}

TEST(SearchField, ArrowsStayInTheFocusedInputAndTabMovesOn) {
    SearchFixture f;
    f.focus_and_type("x");
    // The focus lock keeps the arrow with the input; without it the key could move the focus to
    // the edit below.
    f.frame({press(Key::ArrowDown)});
    f.frame();
    EXPECT_TRUE(f.input_focused());
    // With text the clear button would be the next Tab stop. Emptying the text and running a frame
    // removes it, so Tab goes straight to the other edit.
    f.text.clear();
    f.frame();
    f.frame({press(Key::Tab)});
    f.frame();
    EXPECT_TRUE(focused_after_frame(f.harness, SearchFixture::kOtherId));
}

TEST(SearchFieldLayout, ThresholdsAndTheRightReserve) {
    struct Case {
        float width;
        bool has_text;
        std::optional<float> badge;
        bool clear;
        bool magnifier;
        float reserve;
        float text_left;
    };
    // Widths come in pairs on either side of a threshold: 51 and 52 for the clear button, 63 and
    // 64 for the magnifier.
    const Case cases[] = {
        {51, true, {}, false, false, 8, 4},     // too narrow for the clear button
        {52, true, {}, true, false, 28, 4},
        {63, false, {}, false, false, 8, 4},    // too narrow for the magnifier
        {64, false, {}, false, true, 8, 28},
        {280, false, 20.0f, false, true, 42, 28},  // badge text width + 10, then 12
        {280, false, 4.0f, false, true, 32, 28},   // the badge is at least 20
        {280, true, 20.0f, true, true, 28, 28},    // the clear button replaces the badge
    };
    for (const Case& c : cases) {
        const Rect field{{0, 0}, {c.width, 28}};
        const SearchFieldLayout layout = search_field_layout(field, c.has_text, c.badge);
        EXPECT_EQ(layout.clear_button, c.clear) << c.width;
        EXPECT_EQ(layout.magnifier, c.magnifier) << c.width;
        EXPECT_EQ(layout.right_reserve, c.reserve) << c.width;
        EXPECT_EQ(layout.text.min.x, c.text_left) << c.width;
        // The tight case is 52 with text: the left edge is 4 and the reserve of 28 would end the
        // text at 24, so the right edge is pushed to 28 and exactly 24 points remain.
        EXPECT_GE(layout.text.width(), 24.0f) << c.width;
        EXPECT_LE(layout.text.max.x, c.width) << c.width;
    }
}

TEST(SearchFieldFrame, BadgeOnlyOnAnIdleFieldOfNinetySixOrMore) {
    struct Case {
        float width;
        bool focused;
        bool has_text;
        bool badge;
    };
    const Case cases[] = {{96, false, false, true}, {95, false, false, false}, {280, true, false, false},
                          {280, false, true, false}};
    // A new harness for each case keeps any stored state from reaching the next one.
    for (const Case& c : cases) {
        Harness harness;
        const FrameResult frame = run_in_root(harness, {}, [&](Ui& ui) {
            const FieldFrameSlots slots = reserve_field_frame_slots(ui.painter());
            // Calls the painter directly with the width as an argument, so 95 and 96 are tested
            // without the fitting and layout steps.
            paint_field_frame(ui, Rect{{0, 0}, {c.width, 28}}, 4, dark_theme(), c.focused, c.focused ? 1.0f : 0.0f,
                              slots, true, c.has_text, c.width, std::string("12"));
        });
        const auto texts = shown_texts(frame);
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "12") != texts.end(), c.badge) << c.width;
    }
}

TEST(SearchFieldFrame, LookFollowsTheFocusAmount) {
    const KitTheme dark = dark_theme();
    const KitTheme light = light_theme();
    struct Case {
        const KitTheme& theme;
        float t;
        bool enabled;
        float width;
        std::optional<uint8_t> halo;
        bool line;
    };
    // The halo needs t strictly above 0.02, so that row expects none although the edge is already
    // 1.01 wide. Above it the alpha is 38 times t, 19 at one half. The disabled row keeps the full
    // edge width but loses the halo and the line.
    const Case cases[] = {{dark, 0, true, 1, {}, true},      {dark, 0.02f, true, 1.01f, {}, true},
                          {dark, 0.5f, true, 1.25f, 19, true}, {dark, 1, true, 1.5f, 38, true},
                          {light, 1, true, 1.5f, 38, false}, {dark, 1, false, 1.5f, {}, false}};
    for (const Case& c : cases) {
        const FieldFrameLook look = search_field_frame_look(c.theme, c.t, c.enabled);
        const toolkit::Color32 fill = field_fill(c.theme, c.enabled);
        EXPECT_EQ(look.fill, fill);
        EXPECT_EQ(look.edge, mix_colours(resting_field_edge(c.theme, fill), c.theme.accent, c.t)) << c.t;
        EXPECT_FLOAT_EQ(look.edge_width, c.width) << c.t;
        // An assertion rather than an expectation, so a mismatch ends the test before the halo's
        // alpha is compared.
        ASSERT_EQ(look.halo.has_value(), c.halo.has_value()) << c.t;
        if (look.halo) {
            EXPECT_EQ(look.halo->a, *c.halo) << c.t;
        }
        EXPECT_EQ(look.bottom_line, c.line) << c.t;
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
