/*
 * Pins the colour functions of the analysis plots to results worked out by hand. The tests fill a
 * small parameter struct, pass in a value, a layer index or a vertex position, and compare the
 * resulting packed colours exactly, so a change of rounding by one step fails. The last test ties
 * the paint callbacks to the plain functions, which lets the other tests cover the arithmetic
 * without painting anything.
 */
#include "studio_kit/components/analysis/colour_ramps.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace veltrane::studio_kit {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;

// Alpha is the top byte and red the lowest, so 0xff0000ff is opaque red, not blue.
Color32 w(uint32_t word) { return Color32::from_word(word); }

// Black, white and pure red: every mix of them is easy to read off by hand.
const ColourRamp3 kRamp{0.0f, 100.0f, w(0xff000000u), w(0xffffffffu), w(0xff0000ffu)};

TEST(ColourRamps, ThreeStopColourAtChosenValues) {
    struct Case {
        const char* what;
        ColourRamp3 ramp;
        float v;
        uint32_t expected;
    };
    // With max equal to min the range is 0, which would divide by zero; the ramp divides by 1
    // instead, so v = 0.25 still lands halfway between low and mid.
    ColourRamp3 empty = kRamp;
    empty.max = 0.0f;
    const Case cases[] = {
        {"at min: low", kRamp, 0.0f, 0xff000000u},
        {"below min: low", kRamp, -40.0f, 0xff000000u},
        {"a quarter: low-mid halfway", kRamp, 25.0f, 0xff808080u},
        {"midpoint: mid", kRamp, 50.0f, 0xffffffffu},
        {"three quarters: mid-high halfway", kRamp, 75.0f, 0xff8080ffu},
        {"at max: high", kRamp, 100.0f, 0xff0000ffu},
        {"above max: high", kRamp, 1e9f, 0xff0000ffu},
        {"empty range divides by 1: v 0.25 is t 0.25", empty, 0.25f, 0xff808080u},
    };
    for (const Case& c : cases) EXPECT_EQ(three_stop_colour(c.ramp, c.v).word(), c.expected) << c.what;
}

TEST(ColourRamps, RibbonLayerColourFollowsTheLevel) {
    float level = 0.0f;
    // The first three colours belong to level 0 and the next three to full level, one of each per
    // layer; the struct holds a pointer, so the level variable must outlive it.
    const RibbonLayerColours layers{{w(0xff000000u), w(0xff0000ffu), w(0xff00ff00u)},
                                    {w(0xffffffffu), w(0xffff0000u), w(0xff000000u)},
                                    &level};
    struct Case {
        float level;
        uint32_t i;
        uint32_t expected;
    };
    // The blend is k = 1.12 · level held to 0 … 1, so the loud colours are reached before level 1:
    // 0.9 gives 1.008, which counts as 1. Levels of -1 and 5 check both clamps.
    const Case cases[] = {
        {-1.0f, 0, 0xff000000u}, {0.0f, 1, 0xff0000ffu}, {0.9f, 0, 0xffffffffu},
        {0.9f, 2, 0xff000000u},  {5.0f, 1, 0xffff0000u},
        {0.5f / 1.12f, 0, 0xff808080u},  // k = 0.5
    };
    for (const Case& c : cases) {
        level = c.level;  // read by reference, as the ribbon updates it between frames
        EXPECT_EQ(ribbon_layer_colour(layers, c.i).word(), c.expected) << c.level << " layer " << c.i;
    }
    // Layers run from 0 to 2. The largest index is tried as well because a bound check on i + 1
    // would wrap to 0 and let it through.
    EXPECT_THROW(ribbon_layer_colour(layers, 3), std::exception);
    EXPECT_THROW(ribbon_layer_colour(layers, 0xffffffffu), std::exception);
}

TEST(ColourRamps, WaterfallCellFadesAtBaselineAndEnds) {
    // A plot 20 wide: the edge zone is the 4-point floor. A single-colour ramp of white keeps the base
    // colour white after the 0.105 mix toward white, so the result is white scaled by the factors.
    const Color32 white = w(0xffffffffu);
    WaterfallCellColour cell{100.0f, {0.0f, 20.0f, white, white, white}, 1.0f, 0.0f, 20.0f, 0.0f, false};
    struct Case {
        const char* what;
        Vec2 pos;
        bool emphasis;
        float expected_factor;
    };
    // The factor is height above the baseline over 12, times distance from the nearer end over the
    // zone width, both capped at 1, times the row weight. At (10, 94) that is 6/12 · 1 · 0.91 =
    // 0.455.
    const Case cases[] = {
        {"on the baseline", {10, 100}, false, 0.0f},
        {"below the baseline", {10, 130}, false, 0.0f},
        {"left end", {0, 50}, false, 0.0f},
        {"right end", {20, 50}, false, 0.0f},
        {"past the right end", {25, 50}, false, 0.0f},
        {"middle, 12 above: full, row weight 0.91", {10, 88}, false, 0.91f},
        {"6 above: half", {10, 94}, false, 0.455f},
        {"2 from the left end: half the 4-wide zone", {2, 50}, false, 0.455f},
        {"4 from the right end: past the zone", {16, 50}, false, 0.91f},
        {"emphasis weighs 0.22", {10, 50}, true, 0.22f},
    };
    for (const Case& c : cases) {
        cell.emphasis = c.emphasis;
        const Color32 expected = toolkit::scale_colour(white, c.expected_factor);
        EXPECT_EQ(waterfall_cell_colour(cell, c.pos).word(), expected.word()) << c.what;
    }
    // The last case left emphasis on, which would give 0.22 here instead of the row weight. Row
    // weight 1 lowers the factor from 0.91 to 0.72.
    cell.emphasis = false;
    cell.row_weight = 1.0f;
    EXPECT_EQ(waterfall_cell_colour(cell, {10, 50}), toolkit::scale_colour(white, 0.72f));
    // A wide plot: the zone is 6.5 % of 200 = 13 points.
    cell.right = 200.0f;
    // Back to the 0.91 row, so x = 6.5 gives 6.5/13 · 0.91 = 0.455; with the 4-point floor it
    // would already be at full strength.
    cell.row_weight = 0.0f;
    EXPECT_EQ(waterfall_cell_colour(cell, {6.5f, 50}), toolkit::scale_colour(white, 0.455f));
}

TEST(ColourRamps, GlowIsAParabolaOfEnergy) {
    const GlowColour glow{50.0f, 10.0f, w(0xff000000u), 0.25f, 2.0f};
    EXPECT_TRUE(glow_colour(glow, {60, 0}).is_transparent());
    EXPECT_TRUE(glow_colour(glow, {40, 0}).is_transparent());
    // Far outside, the parabola 1 - (dx/10)² is hugely negative (dx = 550 gives -3024), so it has
    // to be cut off at 0 before it scales the colour.
    EXPECT_TRUE(glow_colour(glow, {-500, 0}).is_transparent());
    // Centre: black moved 26 % toward white (66), scaled by √0.25 · 2 = 1.
    EXPECT_EQ(glow_colour(glow, {50, 0}).word(), 0xff424242u);
    EXPECT_EQ(glow_colour(glow, {50, 999}), glow_colour(glow, {50, -3}));  // y plays no part
    GlowColour silent = glow;
    silent.energy = 0.0f;
    for (float x : {40.0f, 45.0f, 50.0f, 55.0f}) EXPECT_TRUE(glow_colour(silent, {x, 0}).is_transparent()) << x;
}

TEST(ColourRamps, CallbacksIgnoreTheBoundsAndMatchTheFunctions) {
    // The factor scales all four bytes, alpha included: white at x = 50 becomes 0x80 in each,
    // 127.5 rounded up.
    const FadedRampColour faded{kRamp, 0.5f};
    const auto faded_fn = faded_ramp_callback(faded);
    const GlowColour glow{50.0f, 10.0f, w(0xff0000ffu), 1.0f, 1.0f};
    const auto glow_fn = glow_callback(glow);
    const WaterfallCellColour cell{100.0f, kRamp, 1.0f, 0.0f, 100.0f, 0.3f, false};
    const auto cell_fn = waterfall_cell_callback(cell);
    const Rect bounds[] = {{{0, 0}, {1, 1}}, {{-1e6f, -1e6f}, {1e6f, 1e6f}}};
    for (const Rect& r : bounds) {
        // The points reach different branches: both plot ends, a plain ramp mix at x = 25, and
        // (52, 95), which lies inside the glow and within the waterfall's fade above its baseline.
        for (Vec2 p : {Vec2{0, 0}, Vec2{25, 70}, Vec2{52, 95}, Vec2{100, 10}}) {
            EXPECT_EQ((*faded_fn)(r, p), faded_ramp_colour(faded, p));
            EXPECT_EQ((*glow_fn)(r, p), glow_colour(glow, p));
            EXPECT_EQ((*cell_fn)(r, p), waterfall_cell_colour(cell, p));
        }
    }
    // The faded ramp is the ramp at the vertex x with byte scaling, whatever the y.
    EXPECT_EQ(faded_ramp_colour(faded, {50, 3}).word(), 0x80808080u);
    EXPECT_EQ(faded_ramp_colour(faded, {50, 300}).word(), 0x80808080u);
}

}  // namespace
}  // namespace veltrane::studio_kit
