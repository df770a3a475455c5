// The value strip driven through the harness with scripted input: drags, scrub tracks, keys and double
// clicks, read back from the value, the responses, the cursor and the accessibility records.
#include "app/views/common/controls/value_strip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <variant>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"

namespace veltrane {
namespace {

namespace th = toolkit::testing;
using toolkit::Key;
using toolkit::Vec2;

// Keeps the value, the last frame and the last response between calls, so a test sends input with
// show or drag and then reads these fields. The settings enabled, zoom and customise are read
// again on each show, which lets a test change them between frames while harness and value carry
// on.
struct ValueStripRig {
    th::Harness harness;
    th::FrameResult frame;
    toolkit::Response response;
    float value = 0.5f;
    bool later_sees_up = false;
    bool enabled = true;
    float zoom = 1.0f;  // the strip's layer drawn at this scale
    std::function<void(ValueStripSpec&)> customise = [](ValueStripSpec&) {};

    // Runs one frame with the given events. The frame and the response are overwritten each time,
    // so a flag such as changed has to be read before the next show, even one that just sends the
    // release.
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            // The region starts at the origin, so at zoom 1 pointer positions in the tests are
            // also positions inside the strip.
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 300}}));
            if (zoom != 1.0f) ctx.set_layer_transform(ui.layer(), toolkit::LayerTransform{{0, 0}, zoom});
            ui.set_enabled(enabled);
            // The spec is rebuilt each frame but its value is bound to the rig's own field. What
            // the strip writes there is the starting point of the next frame.
            ValueStripSpec spec{.value = value,
                                .colour = toolkit::Color32::from_rgb(240, 160, 60),
                                .label = "Gain",
                                .formatter = [](float v) { return std::to_string(static_cast<int>(v * 100.0f)) + " %"; },
                                .id_salt = "vlt.dial"};
            // Runs after the defaults are set, so a test can override any of them, the label and
            // the range included.
            customise(spec);
            response = value_strip(ui, spec);
            // Asked after the strip has run: an arrow key the strip has taken no longer counts as
            // pressed here, while one it left alone still does.
            later_sees_up = ctx.input().key_pressed(Key::ArrowUp);
        });
    }
    // A primary drag through the points, one frame each, then the release at the last.
    void drag(const std::vector<Vec2>& path, const std::function<void(size_t)>& before_step = [](size_t) {}) {
        // The path needs at least one point. With a single point this is a press and a release in
        // two frames, without movement.
        show({th::move_to(path[0]), th::button_down(path[0])});
        for (size_t i = 1; i < path.size(); ++i) {
            // Called ahead of the frame that moves to path[i], so the first index passed is 1. A
            // modifier set here already applies to that movement.
            before_step(i);
            show({th::move_to(path[i])});
        }
        show({th::button_up(path.back())});
    }
    // Changes the base input, which stays in force for later frames until it is set back.
    void hold_shift(bool held) { harness.base_input().modifiers.shift = held; }
};

// The fader of these tests: a 60-wide face over an 80-point knob, no label: its track runs from y = 2 to
// 82 at x = 30, the grip 20 × 10.
void fader(ValueStripSpec& spec) {
    // An empty label takes no band above the knob, which is why the track can begin at y = 2.
    spec.label.clear();
    spec.knob_size = 80.0f;
    // The paint function draws nothing, but the face must be there: value_strip computes track
    // geometry just for a strip that has one.
    spec.face = StripFace{60.0f, [](const toolkit::Painter&, const KnobState&) {}};
    spec.track = VerticalTrackSpec{80.0f, 20.0f, 10.0f};
}

// On a span of 1, 15 points up give 15 / 150 = 0.1, and with Shift 15 / 1500 = 0.01. Moving 30
// right counts as 30 × 0.35 = 10.5 points, so 10.5 / 150 = 0.07.
TEST(ValueStrip, DragsMoveATenthOfTheSpanPerFifteenPoints) {
    struct Case {
        const char* what;
        Vec2 move;
        bool shift;
        float change;
    };
    const Case cases[] = {
        {"up", {0, -15}, false, 0.1f},
        {"up with Shift", {0, -15}, true, 0.01f},
        {"down", {0, 15}, false, -0.1f},
        {"right counts 0.35 of up", {30, 0}, false, 0.07f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueStripRig rig;
        rig.hold_shift(c.shift);
        const Vec2 start{24, 30};
        rig.show({th::move_to(start), th::button_down(start)});
        rig.show({th::move_to(start + c.move)});
        // Change flag and cursor are checked on the frame of the movement, as the release below
        // replaces both response and frame.
        EXPECT_TRUE(rig.response.changed);
        EXPECT_EQ(rig.frame.platform.cursor, toolkit::CursorIcon::ResizeVertical);
        rig.show({th::button_up(start + c.move)});
        EXPECT_NEAR(rig.value, 0.5f + c.change, 1e-5f);
    }
}

// At 0.5 the grip's centre is at 82 − 0.5 × 80 = 42 and it covers y 37 to 47. A press inside keeps
// its distance to the centre, while a press outside brings the centre to the pointer. Hence the
// first case ends at centre 22, or 60 / 80, and the second at 60, or 22 / 80.
TEST(ValueStrip, FaderGripStaysUnderThePointerAndTheTrackJumps) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;
        float value;
    };
    const Case cases[] = {
        // The grip sits at y = 42; grabbed 3 below its centre, it stays 3 above the pointer.
        {"grip grabbed off centre", {{30, 45}, {30, 35}, {30, 25}}, (3.0f + 57.0f) / 80.0f},
        {"track grabbed below the grip", {{30, 70}, {30, 65}, {30, 60}}, 22.0f / 80.0f},
        {"past the top", {{30, 42}, {30, -40}}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueStripRig rig;
        rig.customise = fader;
        rig.drag(c.path);
        EXPECT_NEAR(rig.value, c.value, 1e-5f);
    }
    ValueStripRig clicked;
    clicked.customise = fader;
    clicked.show(th::click({30, 70}));
    EXPECT_NEAR(clicked.value, 12.0f / 80.0f, 1e-5f) << "a click on the track jumps";
    // Puts the grip back at y = 42, so the click at (31, 43) lands on it, 1 below its centre, and
    // must not pull it there.
    clicked.value = 0.5f;
    clicked.show(th::click({31, 43}));
    EXPECT_EQ(clicked.value, 0.5f) << "a click on the grip stays";
}

TEST(ValueStrip, ShiftMidDragTurnsTheRestOfThatDragRelative) {
    ValueStripRig rig;
    rig.customise = fader;
    // Absolute 10 up, then with Shift a tenth of 10 up, then without Shift 10 up, still relative.
    rig.drag({{30, 42}, {30, 32}, {30, 22}, {30, 12}}, [&](size_t step) { rig.hold_shift(step == 2); });
    // The sum is 0.5 + 0.125 + 0.0125 + 0.125 = 0.7625. Were the last step absolute again, the
    // grip would return to the pointer at y = 12 and the value would be 70 / 80 = 0.875.
    EXPECT_NEAR(rig.value, 0.5f + 10.0f / 80.0f + 1.0f / 80.0f + 10.0f / 80.0f, 1e-5f);
    // The next drag starts fresh: absolute, with the grip under the pointer.
    const float grip_y = 82.0f - rig.value * 80.0f;
    // The value 0.7625 puts the grip at y = 21, so the press starts on its centre. Moving 8 up
    // leaves it at 13, which is 69 / 80 = 0.8625.
    rig.drag({{30, grip_y}, {30, grip_y - 4}, {30, grip_y - 8}});
    EXPECT_NEAR(rig.value, (82.0f - grip_y + 8.0f) / 80.0f, 1e-5f);
}

TEST(ValueStrip, HorizontalTrackClickJumps) {
    ValueStripRig rig;
    rig.customise = [](ValueStripSpec& spec) {
        spec.label = "Tilt";
        spec.face = StripFace{100.0f, [](const toolkit::Painter&, const KnobState&) {}};
        spec.track = HorizontalTrackSpec{80.0f};
    };
    rig.show(th::click({30, 53.5f}));  // the line at y = 15 + 40 − 1.5, x 10 … 90
    // x = 30 is 20 points along a line of 80, and 20 / 80 = 0.25.
    EXPECT_NEAR(rig.value, 0.25f, 1e-5f);
    EXPECT_TRUE(rig.response.changed);
}

// The range is −1 to 1, so an arrow moves 1 % of the span, 0.02, with Shift 0.004, and a page key
// 5 %, 0.1. With Alt or Ctrl held the arrow must leave the value alone and remain for code that
// runs later in the frame.
TEST(ValueStrip, KeysStepTheFocusedStrip) {
    using toolkit::Modifiers;
    struct Case {
        const char* what;
        Key key;
        Modifiers modifiers;
        float value;
        bool taken;
    };
    const Modifiers shift{.shift = true};
    const Case cases[] = {
        {"up", Key::ArrowUp, {}, 0.52f, true},
        {"right", Key::ArrowRight, {}, 0.52f, true},
        {"down", Key::ArrowDown, {}, 0.48f, true},
        {"Shift up", Key::ArrowUp, shift, 0.504f, true},
        {"page up", Key::PageUp, {}, 0.6f, true},
        {"page down", Key::PageDown, {}, 0.4f, true},
        {"Home", Key::Home, {}, -1.0f, true},
        {"End", Key::End, {}, 1.0f, true},
        {"Alt up", Key::ArrowUp, Modifiers{.alt = true}, 0.5f, false},
        {"Ctrl up", Key::ArrowUp, Modifiers::with_ctrl(), 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueStripRig rig;
        rig.customise = [](ValueStripSpec& spec) { spec.min = -1.0f; };  // a span of 2: steps count double
        // The click is there to give the strip focus. On a knob without a track it does not move
        // the value, so the steps still start from 0.5.
        rig.show(th::click({24, 30}));
        ASSERT_TRUE(rig.response.has_focus);
        // The modifiers go into the base input as well as into the key event, so the frame's state
        // and the event agree.
        rig.harness.base_input().modifiers = c.modifiers;
        rig.show({th::press(c.key, c.modifiers)});
        EXPECT_NEAR(rig.value, c.value, 1e-6f);
        EXPECT_EQ(rig.response.changed, c.value != 0.5f);
        EXPECT_EQ(rig.later_sees_up, !c.taken && c.key == Key::ArrowUp);
    }
}

// Compared with EXPECT_EQ, not EXPECT_NEAR: Home and End must yield the very floats of the range,
// with no rounding left from turning a position back into a value.
TEST(ValueStrip, HomeAndEndReachTheEndsExactly) {
    ValueStripRig rig;
    rig.customise = [](ValueStripSpec& spec) {
        spec.min = 0.1f;
        spec.max = 0.7f;
    };
    rig.value = 0.6999f;
    rig.show(th::click({24, 30}));
    rig.show({th::press(Key::End)});
    EXPECT_EQ(rig.value, 0.7f);
    rig.show({th::press(Key::Home)});
    EXPECT_EQ(rig.value, 0.1f);
    // Already at the minimum, the step is clamped to the same 0.1f, which the strip must not
    // report as a change.
    rig.show({th::press(Key::ArrowDown)});
    EXPECT_EQ(rig.value, 0.1f);
    EXPECT_FALSE(rig.response.changed) << "the same value is no change";
}

// Two clicks in successive frames at one spot make the double click. The default 4.0 lies outside
// 0 to 1 and is clamped to 1, and without a default the value stays at 0.5.
TEST(ValueStrip, DoubleClickRestoresTheDefault) {
    struct Case {
        const char* what;
        std::optional<float> default_value;
        float value;
    };
    const Case cases[] = {{"default", 0.3f, 0.3f}, {"clamped default", 4.0f, 1.0f}, {"no default", std::nullopt, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueStripRig rig;
        rig.customise = [&](ValueStripSpec& spec) { spec.default_value = c.default_value; };
        rig.show(th::click({24, 30}));
        rig.show(th::click({24, 30}));
        EXPECT_NEAR(rig.value, c.value, 1e-6f);
    }
}

// Covers a reversed range, an infinite end and a NaN end. Dragging, double clicking and End must
// all leave the value alone.
TEST(ValueStrip, UnusableRangeIsInert) {
    const std::pair<float, float> ranges[] = {{1.0f, 0.0f}, {0.0f, std::numeric_limits<float>::infinity()},
                                              {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const auto& [min, max] : ranges) {
        ValueStripRig rig;
        rig.customise = [&](ValueStripSpec& spec) {
            spec.min = min;
            spec.max = max;
            // A default is set so that the double click below would move the value if the strip
            // still reacted.
            spec.default_value = 0.2f;
        };
        rig.drag({{24, 30}, {24, 10}, {24, -10}});
        rig.show(th::click({24, 30}));
        rig.show(th::click({24, 30}));
        rig.show({th::press(Key::End)});
        EXPECT_EQ(rig.value, 0.5f) << min << " … " << max;
        EXPECT_FALSE(rig.response.has_focus);
    }
}

TEST(ValueStrip, DescribesItselfAsASliderWithTheFormattedValue) {
    ValueStripRig rig;
    // 0.25 is exact in binary, so the formatter's cast, which cuts off decimals, gives 25 and not
    // 24.
    rig.value = 0.25f;
    rig.show();
    const toolkit::AccessNode* node = rig.frame.access.node(rig.response.id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role, toolkit::AccessRole::Slider);
    EXPECT_EQ(node->label, "Gain");
    EXPECT_EQ(node->value, "25 %");
    rig.show(th::click({24, 30}));
    rig.show({th::press(Key::ArrowUp)});
    // The frame of the key press must carry one event, the change of value, and nothing from the
    // click before it.
    ASSERT_EQ(rig.frame.access.events.size(), 1u);
    EXPECT_EQ(rig.frame.access.events[0].kind, toolkit::AccessEventKind::ValueChanged);
}

TEST(ValueStrip, DisabledStripIgnoresInput) {
    ValueStripRig rig;
    rig.enabled = false;
    rig.drag({{24, 30}, {24, 10}, {24, -10}});
    EXPECT_EQ(rig.value, 0.5f);
    // A disabled strip still has an accessibility record, and that record says it is disabled.
    EXPECT_FALSE(rig.frame.access.node(rig.response.id)->enabled);
}

TEST(ValueStrip, DragsCountInTheLayersPoints) {
    ValueStripRig rig;
    rig.zoom = 2.0f;
    // The strip's middle (24, 30) is at (48, 60) on the screen; 30 screen points up are 15 of the layer's.
    rig.drag({{48, 60}, {48, 45}, {48, 30}});
    EXPECT_NEAR(rig.value, 0.6f, 1e-5f);

    ValueStripRig fader_rig;
    fader_rig.zoom = 2.0f;
    fader_rig.customise = fader;
    // The press is at (30, 45) in the layer, inside the grip and 3 below its centre at 42. Twenty
    // screen points are 10 here, so the centre goes to 32 and the value to 50 / 80 = 0.625.
    fader_rig.drag({{60, 90}, {60, 80}, {60, 70}});  // the grip centre (30, 45) grabbed, moved 10 up
    EXPECT_NEAR(fader_rig.value, 0.5f + 10.0f / 80.0f, 1e-5f);
}

TEST(ValueStrip, HoveringATrackShowsItsResizeCursor) {
    ValueStripRig rig;
    rig.customise = [](ValueStripSpec& spec) {
        spec.face = StripFace{100.0f, [](const toolkit::Painter&, const KnobState&) {}};
        spec.track = HorizontalTrackSpec{80.0f};
    };
    // This point is on the track's line near y = 53.5. The next one, at y = 30, is over the face,
    // where hovering alone sets no resize cursor.
    rig.show({th::move_to({50, 54})});
    EXPECT_EQ(rig.frame.platform.cursor, toolkit::CursorIcon::ResizeHorizontal);
    rig.show({th::move_to({50, 30})});
    EXPECT_EQ(rig.frame.platform.cursor, toolkit::CursorIcon::Default);
    rig.customise = fader;
    rig.show({th::move_to({30, 60})});
    EXPECT_EQ(rig.frame.platform.cursor, toolkit::CursorIcon::ResizeVertical);
}

// The shapes of the knob's body: the filled circle of radius Rb = 11.55 for a 40-point knob.
toolkit::CircleShape knob_body(const th::FrameResult& frame) {
    // Looks through the first layer and tells the body by its radius, so a change to the knob's
    // proportions has to be followed here. With no match the test fails and an empty shape comes
    // back.
    for (const toolkit::ClippedShape& clipped : frame.shapes.at(0).shapes) {
        const auto* circle = std::get_if<toolkit::CircleShape>(&clipped.shape);
        if (circle != nullptr && std::abs(circle->radius - 11.55f) < 1e-3f) return *circle;
    }
    ADD_FAILURE() << "no knob body";
    return {};
}

TEST(ValueStrip, DisabledStripPaintsAtFortyFivePercent) {
    ValueStripRig enabled;
    enabled.show();
    ValueStripRig disabled;
    disabled.enabled = false;
    disabled.show();
    const toolkit::Color32 full = knob_body(enabled.frame).fill;
    const toolkit::Color32 faded = knob_body(disabled.frame).fill;
    const uint8_t full_channels[] = {full.r, full.g, full.b, full.a};
    const uint8_t faded_channels[] = {faded.r, faded.g, faded.b, faded.a};
    // All four channels shrink together, colour as well as alpha. The tolerance of 1 allows for
    // rounding to whole bytes: 255 would become 114.75.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(faded_channels[i], 0.45 * full_channels[i], 1.0) << i;
}

TEST(ValueStrip, AShortenedLabelBecomesTheHoverText) {
    for (const std::string& label : {std::string("Gain"), std::string("Sidechain low cut frequency")}) {
        ValueStripRig rig;
        rig.customise = [&](ValueStripSpec& spec) { spec.label = label; };
        rig.show();
        rig.show({th::move_to({24, 30})});
        // The clock moves on while the pointer rests on the strip, so the wait before hover text
        // is over when the next frames run.
        rig.harness.advance(2.0);
        rig.show();
        rig.show();
        int full_texts = 0;
        for (const auto& layer : rig.frame.shapes) {
            for (const toolkit::ClippedShape& clipped : layer.shapes) {
                const auto* text = std::get_if<toolkit::TextShape>(&clipped.shape);
                if (text != nullptr && text->galley->job.text == label && !text->galley->elided) ++full_texts;
            }
        }
        // A label that fits is painted once; one too long for its band is painted cut short, and whole as the
        // hover text.
        EXPECT_EQ(full_texts, 1) << label;
        // The hover text is painted in a layer of its own, so a second layer is expected just for
        // the label that was cut short.
        EXPECT_EQ(rig.frame.shapes.size() > 1, label != "Gain") << label;
    }
}

}  // namespace
}  // namespace veltrane
