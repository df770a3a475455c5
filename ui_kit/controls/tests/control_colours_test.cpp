/*
 * Pins down the colours, sizes and key handling of controls. The colour and metric tests walk
 * tables of fixed expected values and compare the results field by field. The key tests run whole
 * frames in a toolkit harness and look at the input after the control has had its turn in the same
 * pass, because that is where a later widget or shortcut would find a leftover press.
 * `press_on_focused_control` brings a control into focus first, so that its callers only supply
 * the events under test.
 */
#include "ui_kit/controls/control_colours.h"

#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/focus.h"
#include "ui_kit/controls/control_metrics.h"
#include "ui_kit/tests/hex_colour.h"

namespace veltrane::ui_kit {
namespace {

using testing::hex;
using toolkit::Color32;
using S = ControlStyle;

// Expected outcomes worked out independently in 32-bit float (a Python model of the mixing rules); the
// tint is #34D399. They hold the golden values Primary hover #4754D8 / #3E4CEB, Danger hover #B4231F,
// DangerSoft fill #3C2C33 / #F9EDED and Secondary fill #272A34.
struct ColourCase {
    // Palette, style, selection and tint are the inputs of a case; everything from `show_border`
    // on is an expected result.
    bool dark;
    ControlStyle style;
    bool selected;
    bool tinted;
    bool show_border;
    const char* fill;
    const char* hover_fill;
    const char* content;
};

// The rows below are positional, so their columns must follow the field order of `ColourCase`.
// These two names keep the first column readable among the other booleans.
constexpr bool dark = true, light = false;
// Two palettes, five styles, selected or not and tinted or not give 2 × 5 × 2 × 2 = 40 rows.
// Selection and tint change the colours of Secondary and Ghost alone, and those two styles differ
// from each other only when neither is set.
const ColourCase kCases[] = {
    {dark, S::Primary, false, false, false, "#4F5DF0", "#4754D8", "#FFFFFF"},
    {dark, S::Primary, false, true, false, "#4F5DF0", "#4754D8", "#FFFFFF"},
    {dark, S::Primary, true, false, false, "#4F5DF0", "#4754D8", "#FFFFFF"},
    {dark, S::Primary, true, true, false, "#4F5DF0", "#4754D8", "#FFFFFF"},
    {dark, S::Secondary, false, false, false, "#272A34", "#313541", "#F4F5FA"},
    {dark, S::Secondary, false, true, true, "#272A33", "#293F40", "#F4F5FA"},
    {dark, S::Secondary, true, false, false, "#282D4D", "#2F3559", "#94A3FF"},
    {dark, S::Secondary, true, true, true, "#294241", "#2A544C", "#34D399"},
    {dark, S::Ghost, false, false, false, "#000000/0", "#262A36", "#F4F5FA"},
    {dark, S::Ghost, false, true, true, "#272A33", "#293F40", "#F4F5FA"},
    {dark, S::Ghost, true, false, false, "#282D4D", "#2F3559", "#94A3FF"},
    {dark, S::Ghost, true, true, true, "#294241", "#2A544C", "#34D399"},
    {dark, S::DangerSoft, false, false, false, "#3C2C33", "#4E3339", "#FA786C"},
    {dark, S::DangerSoft, false, true, false, "#3C2C33", "#4E3339", "#FA786C"},
    {dark, S::DangerSoft, true, false, false, "#3C2C33", "#4E3339", "#FA786C"},
    {dark, S::DangerSoft, true, true, false, "#3C2C33", "#4E3339", "#FA786C"},
    {dark, S::Danger, false, false, false, "#C42622", "#B4231F", "#FFFFFF"},
    {dark, S::Danger, false, true, false, "#C42622", "#B4231F", "#FFFFFF"},
    {dark, S::Danger, true, false, false, "#C42622", "#B4231F", "#FFFFFF"},
    {dark, S::Danger, true, true, false, "#C42622", "#B4231F", "#FFFFFF"},
    {light, S::Primary, false, false, false, "#4353FF", "#3E4CEB", "#FFFFFF"},
    {light, S::Primary, false, true, false, "#4353FF", "#3E4CEB", "#FFFFFF"},
    {light, S::Primary, true, false, false, "#4353FF", "#3E4CEB", "#FFFFFF"},
    {light, S::Primary, true, true, false, "#4353FF", "#3E4CEB", "#FFFFFF"},
    {light, S::Secondary, false, false, true, "#FFFFFF", "#DDDFE7", "#17191F"},
    {light, S::Secondary, false, true, true, "#FCFCFC", "#EFF9F6", "#17191F"},
    {light, S::Secondary, true, false, false, "#D9DDF6", "#CED3F4", "#3442D4"},
    {light, S::Secondary, true, true, true, "#EAF8F3", "#DEF6ED", "#34D399"},
    {light, S::Ghost, false, false, false, "#000000/0", "#E8EBF3", "#17191F"},
    {light, S::Ghost, false, true, true, "#FCFCFC", "#EFF9F6", "#17191F"},
    {light, S::Ghost, true, false, false, "#D9DDF6", "#CED3F4", "#3442D4"},
    {light, S::Ghost, true, true, true, "#EAF8F3", "#DEF6ED", "#34D399"},
    {light, S::DangerSoft, false, false, false, "#F9EDED", "#F5DFDF", "#B91C1C"},
    {light, S::DangerSoft, false, true, false, "#F9EDED", "#F5DFDF", "#B91C1C"},
    {light, S::DangerSoft, true, false, false, "#F9EDED", "#F5DFDF", "#B91C1C"},
    {light, S::DangerSoft, true, true, false, "#F9EDED", "#F5DFDF", "#B91C1C"},
    {light, S::Danger, false, false, false, "#B91C1C", "#AA1A1A", "#FFFFFF"},
    {light, S::Danger, false, true, false, "#B91C1C", "#AA1A1A", "#FFFFFF"},
    {light, S::Danger, true, false, false, "#B91C1C", "#AA1A1A", "#FFFFFF"},
    {light, S::Danger, true, true, false, "#B91C1C", "#AA1A1A", "#FFFFFF"},
};

// All rows share the same assertions, so each failure message carries the palette, style number,
// selection and tint to identify its row.
TEST(ControlColours, EveryStyleSelectionTintAndPalette) {
    const Color32 tint = hex("#34D399");
    for (const ColourCase& c : kCases) {
        const KitTheme theme = c.dark ? dark_theme() : light_theme();
        // An untinted row passes an empty optional, not a transparent colour, so the absence of a
        // tint is what gets tested.
        const ControlColours got = control_colours(theme, c.style, c.selected, c.tinted ? std::optional(tint) : std::nullopt);
        const std::string name = std::string(c.dark ? "dark" : "light") + " style " + std::to_string(int(c.style)) +
                                 (c.selected ? " selected" : "") + (c.tinted ? " tinted" : "");
        EXPECT_EQ(got.fill, hex(c.fill)) << name;
        EXPECT_EQ(got.hover_fill, hex(c.hover_fill)) << name;
        EXPECT_EQ(got.content, hex(c.content)) << name;
        EXPECT_EQ(got.show_border, c.show_border) << name;
        // The border colour is compared only where it is pinned: tinted Secondary and Ghost here,
        // and untinted, unselected Secondary below. The expected alpha of 176 is 0.69 × 255 =
        // 175.95, rounded.
        if (c.tinted && (c.style == S::Secondary || c.style == S::Ghost)) {
            // The border scaled by 0.69 in all four stored channels: translucent.
            EXPECT_EQ(got.border, c.dark ? (Color32{31, 34, 43, 176}) : (Color32{154, 157, 163, 176})) << name;
        } else if (c.style == S::Secondary && !c.selected) {
            // This also runs for the dark Secondary row whose `show_border` is false: the theme's
            // border colour must be filled in even when the border is not shown.
            EXPECT_EQ(got.border, theme.border) << name;
        }
    }
}

// Each size is checked with round and with square corners, and the theme's density is set per
// case.
TEST(ControlMetrics, SizesFollowTheDensityAndSquareCorners) {
    struct Case {
        ControlSize size;
        bool comfortable;
        ControlMetrics expected;
    };
    // Auto follows the density, so it appears once for each setting. Small is tried in the
    // comfortable theme and Medium in the other one, so a density that leaked into an explicit
    // size would show as a wrong value.
    const Case cases[] = {
        {ControlSize::Auto, false, {24.0f, 9.0f, 14.5f, 12.0f, 4}}, {ControlSize::Auto, true, {28.0f, 12.0f, 16.0f, 13.0f, 4}},
        {ControlSize::Small, true, {24.0f, 9.0f, 14.0f, 12.0f, 4}}, {ControlSize::Medium, false, {28.0f, 12.0f, 16.0f, 13.0f, 4}},
        {ControlSize::Large, true, {34.0f, 15.0f, 17.0f, 13.5f, 5}},
    };
    for (const Case& c : cases) {
        // The theme is fetched anew for each case because its density is overwritten on the next
        // line.
        KitTheme theme = dark_theme();
        theme.comfortable = c.comfortable;
        // Square corners may change nothing but the radius, so the other four values are compared
        // in both rounds.
        for (const bool square : {false, true}) {
            const ControlMetrics m = control_metrics(c.size, theme, square);
            EXPECT_EQ(m.height, c.expected.height);
            EXPECT_EQ(m.padding_x, c.expected.padding_x);
            EXPECT_EQ(m.icon_box, c.expected.icon_box);
            EXPECT_EQ(m.text_size, c.expected.text_size);
            EXPECT_EQ(m.corner_radius, square ? 0 : c.expected.corner_radius);
        }
    }
}

// A focused control activated by a key; afterwards, a later reader of the pass (another widget or a
// global shortcut) looks for the keys.
struct Activation {
    // Clicks add up over all frames of a run, while the two flags are overwritten in each frame
    // and so end up describing the last one.
    int clicks = 0;
    bool later_sees_space = false;
    bool later_sees_enter = false;
};

// Shows one control over several frames, gives it the focus, then delivers `events` in a single
// final frame and returns what was seen.
Activation press_on_focused_control(std::vector<toolkit::Event> events) {
    toolkit::testing::Harness harness;
    // The id is fixed up front because the focus is requested in a run of its own, where no region
    // exists to derive it from.
    const toolkit::WidgetId id = toolkit::WidgetId::from_text("root").child_number(0);
    Activation seen;
    const auto frame = [&](std::vector<toolkit::Event> input) {
        harness.run(std::move(input), [&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 300}}));
            const toolkit::Response response = ui.interact({{10, 10}, {90, 38}}, id, toolkit::Sense::clicks());
            if (response.clicked) ++seen.clicks;
            // The order matters: the control must respond before its keys are consumed, and the
            // flags must be read after that, in the same pass, to stand for a later reader.
            consume_activation_keys(ui, response);
            seen.later_sees_space = ctx.input().key_pressed(toolkit::Key::Space);
            seen.later_sees_enter = ctx.input().key_pressed(toolkit::Key::Enter);
        });
    };
    // The control is shown once before it is given the focus and once more afterwards without
    // input, so the events reach a control that is already focused.
    frame({});
    harness.run_idle();
    harness.run([&](toolkit::Context& ctx) { toolkit::request_focus(ctx, id); });
    frame({});
    // Gaining the focus must not count as a click; otherwise the final count could not be credited
    // to the events.
    EXPECT_EQ(seen.clicks, 0);
    frame(std::move(events));
    return seen;
}

TEST(ConsumeActivationKeys, SpaceOnAFocusedControlClicksOnceAndNoLaterReaderSeesSpaceOrEnter) {
    // Both activation keys arrive in the same frame, yet they must add up to one click, and
    // neither may remain for a later reader.
    const Activation seen = press_on_focused_control(
        {toolkit::testing::press(toolkit::Key::Space), toolkit::testing::press(toolkit::Key::Enter)});
    EXPECT_EQ(seen.clicks, 1);
    EXPECT_FALSE(seen.later_sees_space);
    EXPECT_FALSE(seen.later_sees_enter);
}

// A Space with Shift held still clicks the control but is not consumed, so a shortcut on that
// combination can still read it.
TEST(ConsumeActivationKeys, ShiftSpaceStaysInTheInput) {
    const Activation seen = press_on_focused_control({toolkit::testing::press(toolkit::Key::Space, toolkit::Modifiers::with_shift())});
    EXPECT_EQ(seen.clicks, 1);  // the toolkit clicks on any Space
    EXPECT_TRUE(seen.later_sees_space);
}

// One frame is enough here: the control never receives the focus, so Space does not click it and
// consuming must leave the key alone.
TEST(ConsumeActivationKeys, AnUnfocusedOrUnclickedControlLeavesTheKeys) {
    toolkit::testing::Harness harness;
    bool sees_space = false;
    harness.run({toolkit::testing::press(toolkit::Key::Space)}, [&](toolkit::Context& ctx) {
        toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 300}}));
        const toolkit::Response response = ui.interact({{10, 10}, {90, 38}}, ui.id().child("b"), toolkit::Sense::clicks());
        consume_activation_keys(ui, response);
        sees_space = ctx.input().key_pressed(toolkit::Key::Space);
    });
    EXPECT_TRUE(sees_space);
}

}  // namespace
}  // namespace veltrane::ui_kit
