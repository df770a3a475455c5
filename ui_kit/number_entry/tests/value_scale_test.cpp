/*
 * Pins down the arithmetic beneath the number widgets with tables of inputs and results. Values
 * are clamped into a scale and turned into positions from 0 to 1; positions and steps, the latter
 * counted in spans, are turned back into values. Reversed bounds, NaN, infinities and overflow
 * must give a defined result or no value at all. The remaining tests run a harness frame, because
 * the key request takes keys out of the frame's input and the press check reads where the pointer
 * went down.
 */
#include "ui_kit/number_entry/value_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/test_support/non_finite.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/number_entry/key_step.h"

namespace veltrane::ui_kit {
namespace {

using veltrane::test_support::kNaN;
using veltrane::test_support::kInf;
// Bounds, positions and steps are doubles, so their infinity is a double as well; kInf serves for
// the values.
constexpr double kDInf = std::numeric_limits<double>::infinity();

const ValueScale kSigned = make_value_scale(-1.0, 1.0);
const ValueScale kFlat = make_value_scale(5.0, 5.0);
const ValueScale kReversed = make_value_scale(1.0, 0.0);
const ValueScale kHuge = make_value_scale(0.0, 1e300);  // beyond 32-bit floats

// A scale is valid when its bounds are in order and its span is finite; equal bounds are allowed.
// From -1e308 to 1e308 both bounds are finite, but the span of 2e308 is beyond a double.
TEST(ValueScale, ValidityAndClamping) {
    EXPECT_TRUE(kSigned.valid());
    EXPECT_TRUE(kFlat.valid());
    EXPECT_FALSE(kReversed.valid());
    EXPECT_FALSE(make_value_scale(0.0, kDInf).valid());
    EXPECT_FALSE(make_value_scale(-1e308, 1e308).valid());  // the span overflows
    struct Case {
        ValueScale scale;
        float value;
        double expected;
    };
    // NaN counts as 0 and is then brought into the range, so it gives 0 in -1 to 1 but 2 in 2 to
    // 4. Reversed bounds give the minimum, where std::clamp would be undefined.
    const Case cases[] = {
        {kSigned, 0.25f, 0.25}, {kSigned, 7.0f, 1.0}, {kSigned, -kInf, -1.0}, {kSigned, kInf, 1.0},
        {kSigned, kNaN, 0.0},   {make_value_scale(2.0, 4.0), kNaN, 2.0},      {kReversed, 0.5f, 1.0},  // never UB
    };
    for (const Case& c : cases) EXPECT_EQ(clamp_to_range(c.scale, c.value), c.expected) << c.value;
}

// The position is the clamped value's share of the span: 0 in -1 to 1 gives 1 / 2. A flat scale
// would divide by zero, so it gives 0, as does a reversed one. NaN counts as 0 here too and lands
// in the middle.
TEST(ValueScale, ValueToPosition) {
    struct Case {
        ValueScale scale;
        float value;
        float expected;
    };
    const Case cases[] = {
        {kSigned, 0.0f, 0.5f}, {kSigned, 2.0f, 1.0f}, {kSigned, -kInf, 0.0f}, {kSigned, kNaN, 0.5f},
        {kFlat, 5.0f, 0.0f},   {kFlat, 9.0f, 0.0f},   {kReversed, 0.5f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(value_to_position(c.scale, c.value), c.expected) << c.value;
}

// Finite positions are clamped first, so 8 gives the maximum, but an infinite one gives no value
// instead of an end. For 0.25 in -1 to 1 the result is -1 + 0.25 × 2 = -0.5. Half of the huge
// span, 5e299, does not fit into a float and gives no value.
TEST(ValueScale, PositionToValue) {
    struct Case {
        ValueScale scale;
        double position;
        std::optional<float> expected;
    };
    const Case cases[] = {
        {kSigned, 0.25, -0.5f},       {kSigned, 0.0, -1.0f},          {kSigned, -3.0, -1.0f},
        {kSigned, 1.0, 1.0f},         {kSigned, 8.0, 1.0f},           {kSigned, std::nan(""), std::nullopt},
        {kSigned, kDInf, std::nullopt}, {kFlat, 0.5, 5.0f},           {kHuge, 0.5, std::nullopt},
        {make_value_scale(0.0, 0.1), 0.3, 0.03f},  // rounded to 32 bits
    };
    for (const Case& c : cases) EXPECT_EQ(position_to_value(c.scale, c.position), c.expected) << c.position;
}

// The value is clamped, then moved by step × span: 0 with a step of 0.25 in a span of 2 gives 0.5.
// Because the start is clamped, a value of 2 in 0 to 1 steps down to 0.99 at once instead of first
// working its way back.
TEST(ValueScale, StepValue) {
    struct Case {
        ValueScale scale;
        float value;
        double step;
        std::optional<float> expected;
    };
    const ValueScale unit = make_value_scale(0.0, 1.0);
    const Case cases[] = {
        {unit, 0.5f, 0.01, 0.51f},
        {unit, 0.995f, 0.01, 1.0f},           // at or beyond the end: exactly the end
        {unit, 0.5f, -10.0, 0.0f},
        {unit, 2.0f, -0.01, 0.99f},           // starts from the clamped value
        {unit, kNaN, 0.05, 0.05f},
        {unit, 0.5f, 0.0, std::nullopt},
        {unit, 0.5f, std::nan(""), std::nullopt},
        {unit, 0.5f, kDInf, std::nullopt},
        {kFlat, 5.0f, 0.01, std::nullopt},    // span 0: steps give no value
        {kSigned, 0.0f, 0.25, 0.5f},          // steps are in spans
        {kHuge, 0.0f, 0.5, std::nullopt},     // not finite in 32 bits
    };
    for (const Case& c : cases) EXPECT_EQ(step_value(c.scale, c.value, c.step), c.expected) << c.value << " " << c.step;
}

struct ScaleKeyCase {
    toolkit::Key key;
    toolkit::Modifiers held;
    // Empty means that the key is not answered and must stay in the input for others.
    std::optional<double> step;
};

TEST(KeyboardStepRequest, StepsPerKeyTakeTheKeyAndModifiersSilenceThem) {
    using toolkit::Key;
    using toolkit::Modifiers;
    const Modifiers shift = Modifiers::with_shift();
    // The flags are given by position: the fifth is set here and the fourth in the next one. A new
    // flag in the middle of Modifiers would silently change both.
    const Modifiers command{false, false, false, false, true};
    const Modifiers mac_cmd{false, false, false, true, false};
    // Home and End ask for 10 spans, more than any range holds, and rely on the clamping in
    // step_value to stop exactly at the end.
    const ScaleKeyCase cases[] = {
        {Key::ArrowUp, {}, 0.01},        {Key::ArrowRight, {}, 0.01},    {Key::ArrowDown, {}, -0.01},
        {Key::ArrowLeft, {}, -0.01},     {Key::ArrowUp, shift, 0.002},   {Key::ArrowLeft, shift, -0.002},
        {Key::PageUp, {}, 0.05},         {Key::PageDown, {}, -0.05},     {Key::Home, {}, -10.0},
        {Key::End, {}, 10.0},            {Key::ArrowUp, Modifiers::with_alt(), std::nullopt},
        {Key::ArrowUp, Modifiers::with_ctrl(), std::nullopt},            {Key::ArrowDown, command, std::nullopt},
        {Key::ArrowDown, mac_cmd, std::nullopt},                         {Key::A, {}, std::nullopt},
    };
    for (const ScaleKeyCase& c : cases) {
        toolkit::testing::Harness harness;
        harness.base_input().modifiers = c.held;
        std::optional<double> step;
        bool key_left = false;
        harness.run({toolkit::testing::press(c.key, c.held)}, [&](toolkit::Context& ctx) {
            step = keyboard_step_request(ctx);
            // Must come after the request, in the same frame, to show whether the key was taken.
            key_left = ctx.input().key_pressed(c.key);
        });
        EXPECT_EQ(step, c.step) << toolkit::key_name(c.key);
        EXPECT_EQ(key_left, !c.step.has_value()) << toolkit::key_name(c.key);  // every key answered is taken
    }
}

// Down is sent before Up, yet Up is answered with +0.01: the order is that of the request's own
// list, not that of the events. One frame gives one step, and the key not used stays readable.
TEST(KeyboardStepRequest, TheFirstKeyInOrderWinsAndTheOthersStay) {
    toolkit::testing::Harness harness;
    std::optional<double> step;
    bool down_left = false;
    harness.run({toolkit::testing::press(toolkit::Key::ArrowDown), toolkit::testing::press(toolkit::Key::ArrowUp)},
                [&](toolkit::Context& ctx) {
                    step = keyboard_step_request(ctx);
                    down_left = ctx.input().key_pressed(toolkit::Key::ArrowDown);
                });
    EXPECT_EQ(step, 0.01);
    EXPECT_TRUE(down_left);
}

// The track starts at 10 and is 100 wide, so the limit is 10 + 100 + 6 = 116. The comparison is
// strict: 116 itself still belongs to the track.
TEST(PressStartedRightOf, ComparesThePressOriginWithTheTrackEndPlus6) {
    struct Case {
        float press_x;
        bool expected;
    };
    for (const Case& c : {Case{117.0f, true}, Case{116.0f, false}, Case{50.0f, false}}) {
        toolkit::testing::Harness harness;
        // Starts as true, so the cases that expect false fail if the callback does not write it.
        bool right = true;
        harness.run({toolkit::testing::move_to({c.press_x, 10}), toolkit::testing::button_down({c.press_x, 10})},
                    [&](toolkit::Context& ctx) { right = press_started_right_of(ctx, 10.0f, 100.0f); });
        EXPECT_EQ(right, c.expected) << c.press_x;
    }
    toolkit::testing::Harness idle;
    bool right = true;
    idle.run([&](toolkit::Context& ctx) { right = press_started_right_of(ctx, 10.0f, 100.0f); });
    EXPECT_FALSE(right);  // no press
}

}  // namespace
}  // namespace veltrane::ui_kit
