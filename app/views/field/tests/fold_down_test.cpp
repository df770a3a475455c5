// What a mix loses in mono: the summary from band energies, the column under a pointer, and the shapes of
// the fold-down spectrum.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/views/common/column_index.h"
#include "app/views/field/fold_spectrum.h"
#include "app/views/field/fold_summary.h"
#include "base/test_support/non_finite.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane {
namespace {

using toolkit::CircleShape;
using toolkit::Color32;
using toolkit::MeshShape;
using toolkit::PathShape;
using toolkit::Rect;
using toolkit::SegmentShape;
using toolkit::scale_colour;
using ui_kit::testing::only;
using ui_kit::testing::painted;

using veltrane::test_support::kNaN;

// With the same energy in each band the band count cancels out of every ratio, so the expected
// change is that of a single band.
std::array<BandEnergy, kSpectrumBands> all_bands(BandEnergy energy) {
    std::array<BandEnergy, kSpectrumBands> bands;
    bands.fill(energy);
    return bands;
}

TEST(FoldDownSummary, MixChangeAndBandLevels) {
    struct Case {
        const char* name;
        std::array<BandEnergy, kSpectrumBands> bands;
        bool valid;
        float change;
    };
    // Here 24 of the 48 bands have cross −1. A band's mid is (L + R)/4 + cross/2, so it is 1 for
    // cross 1 and 0 for cross −1, while the total stays 1. That leaves 24 of 48, or half the
    // energy.
    std::array<BandEnergy, kSpectrumBands> half_cancelled = all_bands({1, 1, 1});
    for (size_t k = 0; k < 24; ++k) half_cancelled[k] = {1, 1, -1};
    // The empty braces silence the other 47 bands; without them their values would be
    // indeterminate. Band 7 has mid (2 + 2)/4 = 1 and side 1, again half the total.
    std::array<BandEnergy, kSpectrumBands> one_band{};
    one_band[7] = {2, 2, 0};
    // The −120 is a floor: a fully cancelled mix has mid 0, whose logarithm would be minus
    // infinity. Validity hangs on the total over all bands, (L + R)/2 per band, so the two
    // threshold rows add up to 0.9e-10 and 1.1e-10. An invalid summary reports a change of 0.
    const Case cases[] = {
        {"mono", all_bands({1, 1, 1}), true, 0.0f},
        {"uncorrelated", all_bands({1, 1, 0}), true, 10 * std::log10(0.5f)},
        {"negated", all_bands({1, 1, -1}), true, -120.0f},
        {"half the bands cancel", half_cancelled, true, 10 * std::log10(0.5f)},
        {"one band", one_band, true, 10 * std::log10(0.5f)},
        {"silence", all_bands({0, 0, 0}), false, 0.0f},
        {"at 1e-10 in total", all_bands({0.9e-10f / 48, 0.9e-10f / 48, 0}), false, 0.0f},
        {"above 1e-10 in total", all_bands({1.1e-10f / 48, 1.1e-10f / 48, 0}), true, 10 * std::log10(0.5f)},
        {"not finite", all_bands({kNaN, 1, 0}), false, 0.0f},
    };
    for (const Case& c : cases) {
        const FoldSummary s = fold_down_summary(c.bands);
        EXPECT_EQ(s.valid, c.valid) << c.name;
        EXPECT_NEAR(s.mono_change, c.change, 1e-3) << c.name;
    }
    // Per band: L = 4, R = 1, cross 1: mid = 5/4 + 1/2, side = 5/4 − 1/2.
    const FoldSummary s = fold_down_summary(all_bands({4, 1, 1}));
    // stereo_db is the level of mid + side, 1.75 + 0.75 = 2.5 or 3.98 dB, and mono_db that of mid
    // alone, 1.75 or 2.43 dB.
    EXPECT_NEAR(s.bands[0].stereo_db, 10 * std::log10(2.5f), 1e-4);
    EXPECT_NEAR(s.bands[0].mono_db, 10 * std::log10(1.75f), 1e-4);
    EXPECT_FLOAT_EQ(fold_down_summary(all_bands({0, 0, 0})).bands[3].stereo_db, -120.0f);
}

TEST(FoldDownSummary, SumsInDoublePrecision) {
    // One loud mono band and 47 quiet anti-phase ones: in single precision the quiet bands' energy vanishes
    // beside the loud band's, in double it costs 47e-8 / (1e0 + 47e-8) of the level.
    std::array<BandEnergy, kSpectrumBands> bands = all_bands({1e-8f, 1e-8f, -1e-8f});
    // Cross 2 gives this band mid 4/4 + 2/2 = 2 and side 0. Each quiet band has mid 0 and side
    // 1e-8, less than half the float spacing near 2, so a float sum would drop it.
    bands[0] = {2, 2, 2};
    const double mid = 2.0, total = 2.0 + 47 * 1e-8;
    const float expected = static_cast<float>(10 * std::log10(mid / total));
    // Guards the test itself: the expected change is only about −1e-6 dB, and if it came out as 0
    // a single precision sum would pass as well.
    EXPECT_LT(expected, 0.0f);
    EXPECT_FLOAT_EQ(fold_down_summary(bands).mono_change, expected);
}

TEST(ColumnIndex, ColumnUnderThePoint) {
    const Rect r{{10, 20}, {110, 40}};
    struct Case {
        Rect rect;
        float x, y;
        size_t count;
        std::optional<size_t> expected;
    };
    // The rect is 100 wide from x = 10, so x = 60 is half way: 0.5 × 48 = 24, and 0.5 × 250 = 125.
    // The right edge belongs to the last column, 47 rather than 48. No columns, a rect without
    // width, a NaN and a point outside all give no index.
    const Case cases[] = {
        {r, 10, 30, 48, 0},   {r, 60, 30, 48, 24},      {r, 110, 30, 48, 47}, {r, 109.99f, 20, 3, 2},
        {r, 10, 30, 1, 0},    {r, 9.9f, 30, 48, std::nullopt}, {r, 50, 41, 48, std::nullopt},
        {r, 50, 30, 0, std::nullopt},  {Rect{{10, 20}, {10, 40}}, 10, 30, 48, std::nullopt},
        {r, kNaN, 30, 48, std::nullopt}, {r, 60, 30, 250, 125},
    };
    for (const Case& c : cases) EXPECT_EQ(column_index_at(c.rect, c.x, c.y, c.count), c.expected) << c.x << " " << c.count;
}

const FoldPalette kFoldPalette{Color32::from_rgb(75, 173, 255), Color32::from_rgb(183, 143, 255),
                           Color32::from_rgb(57, 240, 214), Color32::from_rgb(255, 116, 69),
                           Color32::from_rgb(51, 56, 75)};
// 480 by 252 makes the numbers easy: 48 bands are 10 wide each, and a range of 84 dB takes 3 per
// dB.
const Rect kSpectrum{{100, 100}, {580, 352}};

// Runs the painter into a shape list, so the tests read geometry and colours instead of pixels.
// The order of the list is the paint order, which the index checks below rely on.
std::vector<toolkit::ClippedShape> spectrum(std::span<const FoldBand> bands, std::optional<size_t> hovered,
                                            Rect rect = kSpectrum) {
    return painted([&](const toolkit::Painter& p) { paint_fold_spectrum(kFoldPalette, p, rect, bands, hovered); });
}

TEST(FoldSpectrum, GridLossSheetCurvesAndHover) {
    // Equal levels mean no loss, so only the bands changed below can show a loss colour.
    std::vector<FoldBand> bands(48, FoldBand{-30, -30});
    bands[10] = {-20, -30};    // loses 10 dB: full loss colour
    bands[11] = {-120, -120};  // skipped
    bands[12] = {kNaN, -20};   // skipped
    const auto shapes = spectrum(bands, 10);
    const auto lines = only<SegmentShape>(shapes);
    // 13 vertical and 8 horizontal grid lines come first; the loops below index them by position.
    ASSERT_GE(lines.size(), 21u);
    // Lines stand 40 apart, one for every four bands, and those at 0, 4, 8 and 12 are brighter.
    for (int i = 0; i <= 12; ++i) {
        EXPECT_FLOAT_EQ(lines[i].a.x, 100 + 40.0f * i);
        EXPECT_EQ(lines[i].stroke.color, scale_colour(kFoldPalette.grid, i % 4 == 0 ? 0.91f : 0.33f)) << i;
    }
    // Level lines run downwards from the top edge, 12 dB or 36 points apart: i = 0 is at y = 100
    // and i = 7 at y = 352.
    for (int i = 0; i <= 7; ++i) {
        EXPECT_FLOAT_EQ(lines[13 + i].a.y, 352 - 252.0f * (84 - 12.0f * i) / 84) << i;
        EXPECT_EQ(lines[13 + i].stroke.color, scale_colour(kFoldPalette.grid, 0.64f));
    }
    const auto meshes = only<MeshShape>(shapes);
    ASSERT_GE(meshes.size(), 1u);
    const toolkit::Mesh& loss = meshes[0].mesh;
    ASSERT_EQ(loss.vertices.size(), 2u * 46) << "two vertices for each of the 46 bands drawn";
    EXPECT_EQ(loss.indices.size(), 6u * 45) << "consecutive drawn bands joined across the skipped ones";
    // The centre of band 10, half a band past its left edge: 100 + 10.5 × 10 = 205.
    const float x10 = 100 + 10.5f * 480 / 48;
    // Vertices come in pairs, stereo level first and mono level second. Band 10 precedes the
    // skipped bands, so its pair is still at 2 × 10; later bands sit two pairs earlier than their
    // number suggests.
    EXPECT_EQ(loss.vertices[20].pos, (toolkit::Vec2{x10, fold_level_y(kSpectrum, -20)}));
    EXPECT_EQ(loss.vertices[20].color, scale_colour(kFoldPalette.orange, 0.88f));
    EXPECT_EQ(loss.vertices[21].pos, (toolkit::Vec2{x10, fold_level_y(kSpectrum, -30)}));
    EXPECT_EQ(loss.vertices[21].color, scale_colour(kFoldPalette.orange, 0.44f));
    // The upper vertex goes from 0.52 without loss to 0.88 at a loss of 10 dB.
    EXPECT_EQ(loss.vertices[0].color, scale_colour(kFoldPalette.orange, 0.52f)) << "no loss";

    const auto paths = only<PathShape>(shapes);
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0].stroke.width, 1.4f);
    EXPECT_EQ(paths[0].stroke.color, ui_kit::mix_colours(kFoldPalette.blue, kFoldPalette.violet, 0.5f));
    EXPECT_EQ(paths[0].points.size(), 46u);
    EXPECT_EQ(paths[1].stroke.width, 1.0f) << "the mono fill's outline";

    // The hover marks come last: the band's line, the loss between its levels, the two dots.
    const auto n = lines.size();
    // Counted from the end, because the number of segments before the hover marks is not what this
    // part checks.
    EXPECT_EQ(lines[n - 2].a, (toolkit::Vec2{x10, 100}));
    EXPECT_EQ(lines[n - 2].stroke.color, kFoldPalette.grid);
    EXPECT_EQ(lines[n - 1].stroke, (toolkit::Stroke{2.0f, kFoldPalette.orange}));
    const auto dots = only<CircleShape>(shapes);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0].fill, kFoldPalette.orange);
    EXPECT_EQ(dots[1].fill, kFoldPalette.teal);
    // The 21 grid lines and the band's own line; equal levels leave nothing to span between them.
    EXPECT_EQ(only<SegmentShape>(spectrum(std::vector<FoldBand>(48, FoldBand{-30, -30}), 3)).size(), 22u)
        << "no loss line where the levels meet";
}

TEST(FoldSpectrum, SmallSilentOrSingleBand) {
    const std::vector<FoldBand> bands(48, FoldBand{-30, -40});
    // Under 10 wide or under 12 high nothing is painted, not even the grid; exactly 10 × 12 is
    // still drawn.
    EXPECT_TRUE(spectrum(bands, std::nullopt, Rect{{0, 0}, {9, 100}}).empty());
    EXPECT_TRUE(spectrum(bands, std::nullopt, Rect{{0, 0}, {100, 11}}).empty());
    EXPECT_FALSE(spectrum(bands, std::nullopt, Rect{{0, 0}, {10, 12}}).empty());
    const auto quiet = spectrum(std::vector<FoldBand>(48, FoldBand{-90, -90}), std::nullopt);
    EXPECT_TRUE(only<MeshShape>(quiet).empty()) << "nothing above −84 dB: grid only";
    EXPECT_EQ(only<SegmentShape>(quiet).size(), 21u);
    // A lone band has no neighbour to be joined to, so there is no area to fill.
    EXPECT_TRUE(only<MeshShape>(spectrum(std::vector<FoldBand>(1, FoldBand{-10, -10}), std::nullopt)).empty());
}

}  // namespace
}  // namespace veltrane
