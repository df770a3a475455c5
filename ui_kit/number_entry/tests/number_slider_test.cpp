// The number slider through the harness: keys, clicks, drags, double clicks, the compact value-text drag,
// invalid scales and the width rule; the value and dial texts.
#include "ui_kit/number_entry/number_slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/test_support/non_finite.h"
#include "toolkit/widgets/tests/widget_fixture.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit::testing;
using toolkit::Key;
using toolkit::Modifiers;
using toolkit::Vec2;

using veltrane::test_support::kNaN;
using veltrane::test_support::kInf;
// A 200-point region at (0, 0): the track runs from 6 to 194 (to 152 in the compact look).
const toolkit::Rect kSliderRegion{{0.0f, 0.0f}, {200.0f, 100.0f}};
// The track starts 6 points inside the region and ends 6 points before its right edge, which
// leaves 200 - 12 = 188 points for the full span.
constexpr float kTrackLeft = 6.0f;
constexpr float kTrackWidth = 188.0f;
constexpr float kY = 20.0f;

// One slider on one harness, so focus, a drag in progress and the click count carry over from
// frame to frame, while a new fixture starts clean. Tests change value or spec between frames and
// read the outcome afterwards.
struct SliderFixture {
    Harness harness;
    float value = 0.25f;
    // The slider writes its result back through this member, which is why the tests can read the
    // outcome in value. The spec stays tied to this object's value, so a copied fixture would
    // still edit the original.
    NumberSliderSpec spec{.value = value, .id_salt = 7};
    toolkit::Response response;
    toolkit::WidgetId id = toolkit::WidgetId::from_number(0);

    // Runs one frame and keeps that frame's response and id. The next call overwrites both, so
    // read changed or rect before it.
    FrameResult frame(std::vector<toolkit::Event> events = {}) {
        return run_in_root(
            harness, std::move(events),
            [&](toolkit::Ui& ui) {
                response = show_number_drag(ui, spec);
                id = response.id;
            },
            kSliderRegion);
    }
    // Takes focus by clicking where the thumb already is, so the click leaves the value alone:
    // 0.25 gives x = 6 + 0.25 × 188 = 53. The value serves directly as a track position, which
    // holds for a 0 to 1 range, so call this before changing the bounds.
    void focus() {
        frame();
        frame(click({kTrackLeft + value * kTrackWidth, kY}));
        frame();
    }
    // Turns a fraction of the track into an x coordinate, for example 0.75 into 147. It knows
    // nothing of the spec's bounds.
    float x_of(float position) const { return kTrackLeft + position * kTrackWidth; }
};

// With a span of 1 the plain arrows move 0.01, Shift cuts that to 0.002, and the page keys move
// 0.05. Home and End land exactly on the bounds.
TEST(NumberSlider, KeysStepByFractionsOfTheSpan) {
    struct Case {
        const char* name;
        Key key;
        Modifiers held;
        float expected;
    };
    const Case cases[] = {
        {"Right", Key::ArrowRight, {}, 0.26f},
        {"Shift+Right", Key::ArrowRight, Modifiers::with_shift(), 0.252f},
        {"Left", Key::ArrowLeft, {}, 0.24f},
        {"Up", Key::ArrowUp, {}, 0.26f},
        {"Page Up", Key::PageUp, {}, 0.3f},
        {"Page Down", Key::PageDown, {}, 0.2f},
        {"Home", Key::Home, {}, 0.0f},
        {"End", Key::End, {}, 1.0f},
        {"Ctrl+Right is not a step", Key::ArrowRight, Modifiers::with_ctrl(), 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliderFixture f;
        f.focus();
        // Puts back the exact start value after the focusing click, because the check on changed
        // compares against 0.25f without a tolerance.
        f.value = 0.25f;
        // The held keys go both into the frame's input state and into the key event, so the two
        // agree whichever one is read.
        f.harness.base_input().modifiers = c.held;
        f.frame({press(c.key, c.held)});
        EXPECT_FLOAT_EQ(f.value, c.expected);
        EXPECT_EQ(f.response.changed, c.expected != 0.25f);
    }
}

TEST(NumberSlider, TakenKeysAreGoneForLaterReaders) {
    for (Key key : {Key::PageDown, Key::Home, Key::End, Key::ArrowLeft}) {
        SliderFixture f;
        f.focus();
        // Starts as true so that the test fails if the callback never runs.
        bool later_sees = true;
        run_in_root(
            f.harness, {press(key)},
            [&](toolkit::Ui& ui) {
                show_number_drag(ui, f.spec);
                // Read in the same frame and after the slider, since what matters is whether a
                // widget shown later would still find the key.
                later_sees = ui.ctx().input().key_pressed(key);
            },
            kSliderRegion);
        EXPECT_FALSE(later_sees) << toolkit::key_name(key);
    }
}

TEST(NumberSlider, PointerClickDragAndFineDrag) {
    SliderFixture f;
    f.frame();
    f.frame(click({f.x_of(0.75f), kY}));
    EXPECT_NEAR(f.value, 0.75f, 1e-6f);
    EXPECT_TRUE(focused_after_frame(f.harness, f.id)) << "a click focuses";

    f.frame(click({500.0f, kY}));  // outside the slider: nothing
    EXPECT_NEAR(f.value, 0.75f, 1e-6f);

    // A drag takes the pointer's position, clamped to the track.
    f.frame({move_to({f.x_of(0.5f), kY}), button_down({f.x_of(0.5f), kY})});
    // 40 points to the right of the middle is 0.5 + 40 / 188, about 0.713.
    f.frame({move_to({f.x_of(0.5f) + 40.0f, kY})});
    EXPECT_NEAR(f.value, 0.5f + 40.0f / kTrackWidth, 1e-5f);
    // The pointer is far left of the slider, yet the drag goes on and the value stops at exactly
    // the minimum.
    f.frame({move_to({-100.0f, kY})});
    EXPECT_EQ(f.value, 0.0f);
    // The release ends this drag, so that the Shift part below begins with a press of its own.
    f.frame({button_up({-100.0f, kY})});

    // With Shift: movement / track width × 0.15 of the span.
    f.value = 0.5f;
    f.frame();
    f.frame({move_to({f.x_of(0.5f), kY}), button_down({f.x_of(0.5f), kY})});
    f.frame({move_to({f.x_of(0.5f) + 10.0f, kY})});  // past the drag threshold
    // The first 10 points were dragged without Shift and have already moved the value, so the fine
    // movement is measured from here.
    const float start = f.value;
    // Shift goes down in the middle of the drag. The remaining 40 points then count as 40 / 188 ×
    // 0.15, about 0.032, instead of 0.213.
    f.harness.base_input().modifiers = Modifiers::with_shift();
    f.frame({move_to({f.x_of(0.5f) + 50.0f, kY})});
    EXPECT_NEAR(f.value - start, 40.0f / kTrackWidth * 0.15f, 1e-5f);
}

// A default outside the bounds goes to the nearer bound, so 0.5 in the range 1 to 2 restores 1. A
// missing or NaN default leaves the double click without effect, and the value of the first click,
// 0.75, stays.
TEST(NumberSlider, DoubleClickRestoresTheDefaultClampedIntoTheRange) {
    struct Case {
        const char* name;
        float minimum;
        float maximum;
        std::optional<float> default_value;
        float expected;
    };
    const Case cases[] = {
        {"inside", 0.0f, 1.0f, 0.4f, 0.4f},
        {"below the range", 1.0f, 2.0f, 0.5f, 1.0f},
        {"above the range", 1.0f, 2.0f, 7.0f, 2.0f},
        {"not finite: where the first click put it", 0.0f, 1.0f, kNaN, 0.75f},
        {"no default: where the first click put it", 0.0f, 1.0f, std::nullopt, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliderFixture f;
        f.spec.minimum = c.minimum;
        f.spec.maximum = c.maximum;
        f.spec.default_value = c.default_value;
        const float x = f.x_of(0.75f);
        f.frame();
        f.frame(click({x, kY}));  // the first click takes the position
        f.frame(click({x, kY}));  // the second makes it a double click
        EXPECT_FLOAT_EQ(f.value, c.expected);
    }
}

TEST(NumberSlider, CompactValueTextDragMovesATenthOfTheSpanPer50Points) {
    SliderFixture f;
    // Setting a compact colour is what selects the compact look; there is no separate switch.
    f.spec.compact_colour = toolkit::Color32::from_rgb(80, 200, 120);
    f.spec.minimum = -10.0f;
    f.spec.maximum = 10.0f;
    f.value = 0.0f;
    const Vec2 on_text{180.0f, 14.0f};  // right of the track's end (152) + 6
    f.frame();
    f.frame({move_to(on_text), button_down(on_text)});
    // A short move starts the drag, and the expected result counts these 10 points too: the
    // movement is measured from the press, 60 points in all.
    f.frame({move_to(on_text + Vec2{10.0f, 0.0f})});
    f.frame({move_to(on_text + Vec2{60.0f, 0.0f})});
    f.frame({button_up(on_text + Vec2{60.0f, 0.0f})});
    // 50 points are worth 0.1 × 20 = 2, so 60 points from the value 0 give 2.4.
    EXPECT_NEAR(f.value, 60.0f / 500.0f * 20.0f, 1e-4f) << "0.1 × span per 50 points";
    const float dragged = f.value;
    // The point lies beyond the track's end, so a click handled as a track click would have jumped
    // to the maximum of 10.
    f.frame(click(on_text));
    EXPECT_EQ(f.value, dragged) << "a click on the value text does not jump";
}

TEST(NumberSlider, InvalidOrFlatScales) {
    // Minimum above maximum: input ignored, focus given up.
    SliderFixture reversed;
    // Focus is taken while the range is still valid; the bounds are reversed afterwards to show
    // that focus already held is dropped.
    reversed.focus();
    ASSERT_TRUE(focused_after_frame(reversed.harness, reversed.id));
    reversed.spec.minimum = 2.0f;
    reversed.spec.maximum = 1.0f;
    reversed.frame();
    reversed.frame();
    EXPECT_FALSE(focused_after_frame(reversed.harness, reversed.id));
    reversed.frame(click({reversed.x_of(0.9f), kY}));
    reversed.frame({press(Key::End)});
    // Neither the click at 0.9 nor End may write, so the value is still bit for bit the one from
    // before.
    EXPECT_EQ(reversed.value, 0.25f);

    // Span 0: a click gives the bound, steps give nothing.
    SliderFixture flat;
    flat.spec.minimum = 5.0f;
    flat.spec.maximum = 5.0f;
    flat.value = 5.0f;
    flat.frame();
    flat.frame(click({flat.x_of(0.3f), kY}));
    EXPECT_EQ(flat.value, 5.0f);
    // The click above has given the slider focus, so this key does reach it and still reports no
    // change.
    flat.frame({press(Key::ArrowRight)});
    EXPECT_EQ(flat.value, 5.0f);
    EXPECT_FALSE(flat.response.changed);
}

// A requested width is raised to a minimum, 96 in the standard look and 76 in the compact one, and
// cut to the 200 points available. No request takes the whole available width.
TEST(NumberSlider, WidthRule) {
    struct Case {
        std::optional<float> width;
        bool compact;
        float expected;
    };
    const Case cases[] = {
        {40.0f, false, 96.0f}, {40.0f, true, 76.0f}, {150.0f, false, 150.0f},
        {900.0f, false, 200.0f}, {std::nullopt, false, 200.0f},
    };
    for (const Case& c : cases) {
        SliderFixture f;
        f.spec.width = c.width;
        if (c.compact) f.spec.compact_colour = toolkit::Color32::from_rgb(1, 2, 3);
        f.frame();
        EXPECT_EQ(f.response.rect.width(), c.expected);
        EXPECT_EQ(f.response.rect.height(), c.compact ? 28.0f : 38.0f);
    }
}

// Infinities become the nearer bound and NaN becomes 0, so a screen reader gets a number. A finite
// value outside the range is reported as it is: 7 stays 7 in the range 0 to 1.
TEST(NumberSlider, AccessibilityValueGoesThroughTheRange) {
    struct Case {
        float value;
        const char* reported;
    };
    const Case cases[] = {{0.5f, "0.5"}, {kNaN, "0"}, {kInf, "1"}, {-kInf, "0"}, {7.0f, "7"}};
    for (const Case& c : cases) {
        SliderFixture f;
        f.value = c.value;
        f.spec.label = "Width";
        const FrameResult result = f.frame();
        const toolkit::AccessNode* node = result.access.node(f.id);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role, toolkit::AccessRole::Slider);
        EXPECT_EQ(node->label, "Width");
        EXPECT_EQ(node->value, c.reported) << c.value;
    }
}

// The sign is decided after rounding: 0.0004 at three decimals reads as zero and gets no plus,
// 0.0006 becomes +0.001, and -0.001 at two decimals loses its minus. A formatter replaces the
// whole text, sign and unit included, so 0.5 gives x5 and not +0.50 dB.
TEST(SliderText, ValueTextWithSignDecimalsUnitAndFormatter) {
    struct Case {
        double value;
        uint32_t decimals;
        std::string unit;
        bool is_signed;
        SliderFormatter formatter;
        std::string expected;
    };
    const Case cases[] = {
        {3.5, 2, "dB", false, {}, "3.50 dB"},
        {6.0, 2, "", true, {}, "+6.00"},
        {0.0004, 3, "", true, {}, "0.000"},
        {0.0006, 3, "", true, {}, "+0.001"},
        {-1.25, 1, "dB", true, {}, "-1.2 dB"},
        {-0.001, 2, "", false, {}, "0.00"},
        {12.0, 0, "%", false, {}, "12 %"},
        {0.5, 2, "dB", true, [](double v) { return "x" + std::to_string(static_cast<int>(v * 10)); }, "x5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_slider_value(c.value, c.decimals, c.unit, c.is_signed, c.formatter), c.expected) << c.expected;
    }
}

// The visible text shows a non-finite value as it is, while the accessible value must be a number:
// infinity becomes the maximum 6 with a scale and 0 without one. With an empty label the visible
// text serves as the accessible name.
TEST(SliderText, DialTextAndItsAccessibility) {
    Harness harness;
    float value = kNaN;
    // The description stays tied to the local value, so assigning value in the loop is enough to
    // change what the dial shows.
    DialDescription dial{.value = value, .unit = "dB", .decimals = 1};
    const ValueScale scale = make_value_scale(-6.0, 6.0);
    struct Case {
        float value;
        std::string label;
        std::optional<ValueScale> scale;
        std::string text;
        std::string access_label;
        std::string access_value;
    };
    const Case cases[] = {
        {2.5f, "Gain", scale, "2.5 dB", "Gain", "2.5"},
        {2.5f, "", scale, "2.5 dB", "2.5 dB", "2.5"},
        {kNaN, "Gain", scale, "nan dB", "Gain", "0"},
        {kInf, "Gain", scale, "inf dB", "Gain", "6"},
        {kInf, "Gain", std::nullopt, "inf dB", "Gain", "0"},
    };
    for (const Case& c : cases) {
        value = c.value;
        dial.label = c.label;
        std::string text;
        const toolkit::WidgetId id = toolkit::WidgetId::from_text("dial");
        const FrameResult result = run_in_root(harness, {}, [&](toolkit::Ui& ui) {
            // The text function needs a response from this frame, and the fixed id is what lets
            // the accessibility node be found afterwards.
            toolkit::Response response = ui.interact({{0, 0}, {40, 40}}, id, toolkit::Sense::hover());
            text = dial_value_text(dial, ui, response, c.scale);
        });
        EXPECT_EQ(text, c.text);
        const toolkit::AccessNode* node = result.access.node(id);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->label, c.access_label);
        EXPECT_EQ(node->value, c.access_value);
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
