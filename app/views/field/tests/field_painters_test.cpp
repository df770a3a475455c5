// The stereo-by-frequency field and the phase fan: band points from energies, the stage's geometry and its
// picking, and the shapes the painters record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/views/field/field_geometry.h"
#include "app/views/field/field_painters.h"
#include "app/views/field/phase_fan.h"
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
using toolkit::Vec2;
using toolkit::scale_colour;
using ui_kit::testing::only;
using ui_kit::testing::painted;

using veltrane::test_support::kNaN;
const FieldPalette kFieldPalette{Color32::from_rgb(57, 240, 214), Color32::from_rgb(75, 173, 255),
                            Color32::from_rgb(183, 143, 255), Color32::from_rgb(51, 56, 75),
                            Color32::from_rgb(255, 116, 69)};
// 600 by 400 and away from the origin, so a formula that forgets the rectangle's corner gives a
// wrong position. The middle is at x = 400.
const Rect kField{{100, 50}, {700, 450}};
const FieldArea kFieldArea{kField, kFieldPalette};

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(FieldPoints, FromBandEnergies) {
    struct Case {
        const char* name;
        BandEnergy energy;
        float balance, spread, level;
        bool lost;
    };
    // Each energy is left, right and the cross term. "Right louder" shows all three results: the
    // amplitudes 1 and 2 give a balance of (2 − 1) / (2 + 1) = 1/3, the difference signal holds (1
    // + 4 − 2·2) / (2·5) = 0.1 of the energy, whose root is the spread, and the level is that of
    // the mean energy 2.5. The last case would lie near −164 dB and is held at −120.
    const Case cases[] = {
        {"mono", {1, 1, 1}, 0, 0, 0, false},
        {"uncorrelated", {1, 1, 0}, 0, std::sqrt(0.5f), 0, false},
        {"anti-phase", {1, 1, -1}, 0, 1, 0, true},
        {"left only", {1, 0, 0}, -1, std::sqrt(0.5f), 20 * std::log10(std::sqrt(0.5f)), false},
        {"right louder", {1, 4, 2}, 1.0f / 3.0f, std::sqrt(0.1f), 20 * std::log10(std::sqrt(2.5f)), false},
        {"quiet cancellation is not lost", {1e-8f, 1e-8f, -1e-8f}, 0, 1, -80, false},
        {"below 1e-16: no spread, no drop", {4e-17f, 4e-17f, -4e-17f}, 0, 0, -120, false},
    };
    for (const Case& c : cases) {
        const FieldPoint p = band_field_point(c.energy);
        EXPECT_NEAR(p.balance, c.balance, 1e-5) << c.name;
        EXPECT_NEAR(p.spread, c.spread, 1e-5) << c.name;
        EXPECT_NEAR(p.level, c.level, 1e-3) << c.name;
        EXPECT_EQ(p.lost, c.lost) << c.name;
    }
    // Losing just over 6 dB in mono is lost, just under is not: e = 10^(−6/10) − 0.5 is the boundary.
    const float boundary = std::pow(10.0f, -0.6f) - 0.5f;
    // With both channels at 1 the mono energy relative to the mean is 0.5 plus the bracketed
    // value. The boundary is about 0.2512 − 0.5 = −0.2488, so a step of 0.001 either way gives
    // drops of about 6.02 and 5.98 dB.
    EXPECT_TRUE(band_field_point({1, 1, 2 * (boundary - 0.001f)}).lost);
    EXPECT_FALSE(band_field_point({1, 1, 2 * (boundary + 0.001f)}).lost);
}

TEST(FieldGeometry, StageNarrowsToTheBackAndRowsBowDown) {
    const float cx = 400, w = 600, h = 400;
    // Row 0 is the front: its middle lies 42.8 points above the bottom edge, at y = 407.2.
    EXPECT_EQ(field_position(kField, 0, 0), (Vec2{cx, 450 - 0.107f * h}));
    EXPECT_NEAR(field_position(kField, 0, 1).x - field_position(kField, 0, -1).x, w, 1e-3);
    // The back row is 366 points wide against 600 at the front, which gives the stage its
    // perspective.
    EXPECT_NEAR(field_position(kField, 1, 1).x - field_position(kField, 1, -1).x, 0.61f * w, 1e-3);
    for (const float row : {0.0f, 0.5f, 1.0f}) {
        // Screen y grows downwards, so a larger y at the edge means that the row's ends hang below
        // its middle, equally on both sides.
        EXPECT_GT(field_position(kField, row, 1).y, field_position(kField, row, 0).y) << row;
        EXPECT_EQ(field_position(kField, row, -1).y, field_position(kField, row, 1).y) << row;
    }
    EXPECT_EQ(field_position(kField, 3, -4), field_position(kField, 1, -1)) << "row and pan clamped";
    // NaN in either argument falls back to 0, the front row and the centre, so no NaN reaches the
    // painter.
    EXPECT_EQ(field_position(kField, kNaN, kNaN), field_position(kField, 0, -1));
}

TEST(FieldGeometry, BandSpread) {
    struct Case {
        float balance, spread, expected;
    };
    // The expected values fit √((1 − b²)(s² − b²(1 − s²))) for balance b and spread s. At 0.5 and
    // 0.5 the second factor is 0.25 − 0.25 · 0.75 = 0.0625. At 0.9 and 0.3 it is negative and the
    // result is 0: the spread is no more than the level difference alone accounts for. Inputs out
    // of range are clamped first, and a NaN spread gives 0.
    const Case cases[] = {
        {0, 1, 1},          {0, 0.5f, 0.5f},  {1, 1, 0},   {-1, 0.7f, 0},
        {0.5f, 0.5f, std::sqrt(0.75f * 0.0625f)},  {0.9f, 0.3f, 0},  {0, 2, 1},  {-3, 1, 0},
        {0.5f, kNaN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(band_spread({c.balance, c.spread, 0, false}), c.expected, 1e-6) << c.balance << " " << c.spread;
    }
}

TEST(FieldGeometry, RibbonStyleColourIntensityAndRow) {
    const auto style = [](FieldPoint p, size_t k) { return band_ribbon_style(kFieldArea, p, k, 48); };
    // A lost band is orange wherever it lies in the spectrum; the other colours depend on the
    // band's index.
    EXPECT_EQ(style({0, 0.5f, -20, true}, 40)->colour, kFieldPalette.orange);
    // The ramp is read at the band's middle, (k + 0.5) / 48, and has two halves: teal to blue,
    // then blue to violet. Bands 0 and 24 are both half a band into their half, so both mix at 2 ·
    // 0.5 / 48 = 1/48.
    EXPECT_EQ(style({0, 0.5f, -20, false}, 0)->colour, ui_kit::mix_colours(kFieldPalette.teal, kFieldPalette.blue, 1.0f / 48.0f));
    EXPECT_EQ(style({0, 0.5f, -20, false}, 24)->colour, ui_kit::mix_colours(kFieldPalette.blue, kFieldPalette.violet, 1.0f / 48.0f));
    EXPECT_EQ(style({0, 0.5f, -20, false}, 47)->colour,
              ui_kit::mix_colours(kFieldPalette.blue, kFieldPalette.violet, 2.0f * 47.5f / 48.0f - 1.0f));
    EXPECT_FLOAT_EQ(style({0, 0, 0, false}, 11)->row, 11.5f / 48.0f);
    // Intensity rises from 0 at −80 dB to 1 at −19 dB. The level −49.5 is halfway along those 61
    // dB, and the exponent 0.8 lifts 0.5 to about 0.57.
    EXPECT_FLOAT_EQ(style({0, 0, -80, false}, 0)->intensity, 0.0f);
    EXPECT_FLOAT_EQ(style({0, 0, -19, false}, 0)->intensity, 1.0f);
    EXPECT_FLOAT_EQ(style({0, 0, -49.5f, false}, 0)->intensity, std::pow(0.5f, 0.8f));
    EXPECT_FLOAT_EQ(style({2, 0, 0, false}, 0)->balance, 1.0f);
    for (const FieldPoint p : {FieldPoint{kNaN, 0, 0}, FieldPoint{0, kNaN, 0}, FieldPoint{0, 0, -INFINITY}}) {
        EXPECT_FALSE(style(p, 3)) << "a point that is not finite has no ribbon";
    }
}

TEST(FieldGeometry, RibbonArchesAtItsBalanceOnly) {
    const BandRibbonStyle s{.balance = 0.2f, .reach_base = 0.5f, .intensity = 1.0f, .row = 0.25f, .colour = kFieldPalette.teal};
    // At full intensity the arch rises by 0.11 of the field's height times reach_base to the power
    // 0.65, here 44 · 0.637 or about 28 points.
    const float lift = 400 * 0.11f * std::pow(0.5f, 0.65f);
    EXPECT_NEAR(ribbon_point(s, kField, 0.2f).y, field_position(kField, 0.25f, 0.2f).y - lift, 1e-3);
    // The arch ends 0.651 to either side of its balance, at pans 0.851 and −0.451. There and
    // beyond, as at pan −1, the ribbon must coincide with its plain row.
    const float reach = 1.27f * 0.5f + 0.016f;
    EXPECT_EQ(ribbon_point(s, kField, 0.2f + reach), field_position(kField, 0.25f, 0.2f + reach));
    EXPECT_EQ(ribbon_point(s, kField, -1.0f), field_position(kField, 0.25f, -1.0f));
    BandRibbonStyle silent = s;
    // Zero intensity flattens the arch entirely, even at its own balance.
    silent.intensity = 0;
    EXPECT_EQ(ribbon_point(silent, kField, 0.2f), field_position(kField, 0.25f, 0.2f));
}

TEST(FieldPicking, RowRoundTripAndOutside) {
    for (size_t k = 0; k < 48; ++k) {
        for (int i = -9; i <= 9; ++i) {
            // Takes the middle of each row at pans from −0.9 to 0.9. Since rows hang down at the
            // sides, picking must undo that bow as well as the perspective to get the same band
            // back.
            const Vec2 p = field_position(kField, (static_cast<float>(k) + 0.5f) / 48.0f, 0.1f * static_cast<float>(i));
            EXPECT_EQ(field_row_at(kField, p.x, p.y, 48), k) << "band " << k << " pan " << i;
        }
    }
    EXPECT_FALSE(field_row_at(kField, 50, 200, 48)) << "left of the field";
    // Zero bands and, below, a field without width must give no row rather than divide by zero.
    EXPECT_FALSE(field_row_at(kField, 400, 200, 0));
    EXPECT_FALSE(field_row_at(Rect{{10, 10}, {10, 50}}, 10, 20, 48));
}

TEST(FieldPicking, NearestRibbonElseTheRowUnderThePointer) {
    std::vector<FieldPoint> points(48, FieldPoint{0, 0, -120, false});  // silent: no intensity, never a candidate
    // Two audible bands with the same balance and only one row between them, so the nearer arch
    // has to win over a close rival.
    points[10] = {-0.5f, 0.3f, -20, false};
    points[12] = {-0.5f, 0.3f, -20, false};
    const BandRibbonStyle s10 = *band_ribbon_style(kFieldArea, points[10], 10, 48);
    const Vec2 on10 = ribbon_point(s10, kField, -0.5f);
    EXPECT_EQ(field_band_at(kFieldArea, on10.x, on10.y + 3.0f, points, 48), 10u) << "on band 10's arch";
    // One and a half row heights, but at least 4 points: here 1.5 · 400 / 48 = 12.5. The offset of
    // 3 used above is well inside it.
    const float tolerance = std::max(4.0f, 1.5f * 400.0f / 48.0f);
    // Straight above the arch but further than the tolerance: the row under the pointer counts.
    const Vec2 above{on10.x, on10.y - tolerance - 1.0f};
    EXPECT_EQ(field_band_at(kFieldArea, above.x, above.y, points, 48), field_row_at(kField, above.x, above.y, 48));
    // The middle of row 30 at pan 0.8, out of reach of both arches on the left, so the row alone
    // decides.
    const Vec2 far_right = field_position(kField, 30.5f / 48.0f, 0.8f);
    EXPECT_EQ(field_band_at(kFieldArea, far_right.x, far_right.y, points, 48), 30u) << "no ribbon there";
    EXPECT_FALSE(field_band_at(kFieldArea, 10, 10, points, 48));
}

// A record whose histogram and peak hold are given per bin, zero elsewhere.
std::vector<float> phase_record(std::vector<std::pair<size_t, float>> histogram, std::vector<std::pair<size_t, float>> peaks) {
    // 291 is three times the 97 phase bins: the histogram comes first, the peak hold second, and
    // the last third stays zero here.
    std::vector<float> record(291, 0.0f);
    for (const auto& [bin, v] : histogram) record[bin] = v;
    for (const auto& [bin, v] : peaks) record[kPhaseBins + bin] = v;
    return record;
}

TEST(PhaseFan, MeshLinesAndDots) {
    const std::array<Color32, 3> ramp{kFieldPalette.teal, kFieldPalette.violet, kFieldPalette.orange};
    const Rect square{{0, 0}, {200, 200}};
    std::vector<std::pair<size_t, float>> all;
    for (size_t k = 0; k < kPhaseBins; ++k) all.push_back({k, 0.5f});
    const auto shapes = painted([&](const toolkit::Painter& p) { paint_phase_fan(phase_record(all, all), p, square, ramp); });
    ASSERT_FALSE(shapes.empty());
    const auto* mesh = std::get_if<MeshShape>(&shapes.back().shape);
    ASSERT_NE(mesh, nullptr) << "the mesh comes last";
    // Two halves of 97 bins with four vertices each, from the centre outwards. Between
    // neighbouring bins lie three quads of two triangles, hence 96 · 3 · 2 · 3 indices per half.
    ASSERT_EQ(mesh->mesh.vertices.size(), 2u * 97 * 4);
    EXPECT_EQ(mesh->mesh.indices.size(), 2u * 96 * 3 * 2 * 3);
    // Half the side less a margin of 2 points.
    const float r = 98;
    const Vec2 centre{100, 100};
    for (size_t i = 0; i < 4; ++i) {
        // The radii of one bin's four vertices: 0, 72.52, 89.18 and 97.51 points for this radius.
        const float fraction[4] = {0.0f, 0.74f, 0.91f, 0.995f};
        EXPECT_NEAR(distance(mesh->mesh.vertices[i].pos, centre), r * fraction[i], 1e-3);
    }
    // The first half's first bin points to the lower left (σ = −1, θ = −π/2), the second half's to the left.
    EXPECT_NEAR(mesh->mesh.vertices[3].pos.x, 100 + 0.995f * r, 1e-3);
    // Skipping 97 · 4 vertices leads to the second half, and + 3 is the outer vertex of its first
    // bin, at x = 100 − 97.51 = 2.49.
    EXPECT_NEAR(mesh->mesh.vertices[97 * 4 + 3].pos.x, 100 - 0.995f * r, 1e-3);
    // One line and one dot for each of the 97 bins in each of the two halves.
    EXPECT_EQ(only<SegmentShape>(shapes).size(), 194u);
    EXPECT_EQ(only<CircleShape>(shapes).size(), 194u);

    // The thresholds: a line where a > 0.02 (histogram 2e-5, not 5e-6), a dot where b > 0.06 (2e-4, not 5e-5).
    const auto sparse = painted([&](const toolkit::Painter& p) {
        paint_phase_fan(phase_record({{10, 5e-6f}, {11, 2e-5f}}, {{20, 5e-5f}, {21, 2e-4f}}), p, square, ramp);
    });
    // One bin passes each threshold, and it is drawn once in each half, hence two. The mesh does
    // not depend on these thresholds and is still painted.
    EXPECT_EQ(only<SegmentShape>(sparse).size(), 2u);
    EXPECT_EQ(only<CircleShape>(sparse).size(), 2u);
    EXPECT_EQ(only<MeshShape>(sparse).size(), 1u);
}

TEST(PhaseFan, DrawsNothingWhenSmallSilentOrShort) {
    const std::array<Color32, 3> ramp{kFieldPalette.teal, kFieldPalette.violet, kFieldPalette.orange};
    const std::vector<float> loud = phase_record({{48, 1}}, {{48, 1}});
    const auto count = [&](std::span<const float> record, float side) {
        return painted([&](const toolkit::Painter& p) { paint_phase_fan(record, p, Rect{{0, 0}, {side, side}}, ramp); }).size();
    };
    // The radius is half the side less 2, so a side of 94 gives exactly 45, which is still drawn,
    // and 93.9 gives 44.95, which is not.
    EXPECT_GT(count(loud, 94), 0u) << "radius 45";
    EXPECT_EQ(count(loud, 93.9f), 0u) << "radius below 45";
    // A histogram with content is not enough; the peak hold alone can switch the fan off.
    EXPECT_EQ(count(phase_record({{48, 1}}, {}), 200), 0u) << "an all-zero peak hold";
    // Histogram and peak hold need 2 · 97 = 194 values, so 193 is the longest record that is too
    // short.
    EXPECT_EQ(count(std::span(loud).first(193), 200), 0u) << "a record without its peak hold";
}

TEST(FieldGrid, SpokesAndRows) {
    const auto shapes = painted([&](const toolkit::Painter& p) { paint_field_grid(kFieldArea, p); });
    const auto spokes = only<SegmentShape>(shapes);
    const auto rows = only<PathShape>(shapes);
    ASSERT_EQ(spokes.size(), 13u);
    ASSERT_EQ(rows.size(), 13u);
    // The centre and the two edges are strongest, the spokes at pan ±0.5 come next and the others
    // are faint.
    const float spoke_factor[13] = {0.96f, 0.28f, 0.28f, 0.57f, 0.28f, 0.28f, 0.96f, 0.28f, 0.28f, 0.57f, 0.28f, 0.28f, 0.96f};
    for (size_t i = 0; i < 13; ++i) {
        const float pan = (static_cast<float>(i) - 6.0f) / 6.0f;
        EXPECT_EQ(spokes[i].a, field_position(kField, 0, pan));
        EXPECT_EQ(spokes[i].b, field_position(kField, 1, pan));
        EXPECT_EQ(spokes[i].stroke.color, scale_colour(kFieldPalette.grid, spoke_factor[i])) << i;
        // 41 points make 40 straight steps, enough for the row to look curved.
        ASSERT_EQ(rows[i].points.size(), 41u);
        EXPECT_EQ(rows[i].points.front(), field_position(kField, static_cast<float>(i) / 12.0f, -1));
        // Rows 0, 4, 8 and 12 are the strong ones; they lie at 0, 1/3, 2/3 and 1, where the page
        // puts its frequency labels.
        EXPECT_EQ(rows[i].stroke.color, scale_colour(kFieldPalette.grid, i % 4 == 0 ? 0.88f : 0.34f)) << i;
    }
    // A field without width paints nothing at all.
    EXPECT_TRUE(painted([&](const toolkit::Painter& p) { paint_field_grid({Rect{{5, 5}, {5, 9}}, kFieldPalette}, p); }).empty());
}

// 48 points, all without a ribbon (not finite) except the given bands.
std::vector<FieldPoint> with_bands(std::vector<std::pair<size_t, FieldPoint>> bands) {
    // A NaN balance yields no ribbon style, so the filler bands add no shape and the counts in the
    // tests come from the chosen bands alone.
    std::vector<FieldPoint> points(48, FieldPoint{kNaN, 0, 0, false});
    for (const auto& [k, p] : bands) points[k] = p;
    return points;
}

std::vector<toolkit::ClippedShape> ribbons(const std::vector<FieldPoint>& points, std::optional<size_t> hovered,
                                           Rect field = kField) {
    return painted([&](const toolkit::Painter& p) { paint_field_ribbons({field, kFieldPalette}, p, points, hovered); });
}

// The stroke widths in painting order identify which glows and lines were drawn, and in what
// sequence.
std::vector<float> path_widths(const std::vector<toolkit::ClippedShape>& shapes) {
    std::vector<float> widths;
    for (const PathShape& path : only<PathShape>(shapes)) widths.push_back(path.stroke.width);
    return widths;
}

TEST(FieldRibbons, SegmentsPerRibbonFollowTheFieldWidth) {
    const auto points = with_bands({{3, {-0.5f, 0.5f, -20, false}}, {30, {0.5f, 0.5f, -30, false}}});
    // 240 is the last width with the coarser 32 segments; at 241 it becomes 48. Each of the two
    // ribbons has one vertex more than it has segments, in both layers.
    for (const auto& [width, segments] : {std::pair{240.0f, 32u}, {241.0f, 48u}}) {
        const auto shapes = ribbons(points, std::nullopt, Rect{{0, 0}, {width, 300}});
        const auto meshes = only<MeshShape>(shapes);
        ASSERT_EQ(meshes.size(), 2u) << width;
        EXPECT_EQ(meshes[0].mesh.vertices.size(), 2 * (segments + 1)) << "row layer, width " << width;
        EXPECT_EQ(meshes[1].mesh.vertices.size(), 2 * (segments + 1)) << "lifted layer, width " << width;
        // Indices join a band to its neighbour, so without adjacent bands the meshes hold vertices
        // but no triangles.
        EXPECT_EQ(meshes[0].mesh.indices.size(), 0u) << "two bands far apart share no sheet";
    }
}

TEST(FieldRibbons, OverlappingBandsShareASheetAndDrawInOrder) {
    // Band 21 is drawn first (back to front) with the strong glow; band 20 overlaps it, is neither hovered,
    // lost nor a multiple of 3, so it gets the fine glow, and as a multiple of 4 the glow along its base.
    const auto points = with_bands({{20, {0, 0.3f, -20, false}}, {21, {0.05f, 0.3f, -20, false}}});
    const auto shapes = ribbons(points, std::nullopt);
    const auto meshes = only<MeshShape>(shapes);
    ASSERT_EQ(meshes.size(), 2u);
    // One sheet between the two bands: 48 segments of two triangles each, 288 indices.
    EXPECT_EQ(meshes[0].mesh.indices.size(), 48u * 2 * 3);
    EXPECT_EQ(meshes[1].mesh.indices.size(), 48u * 2 * 3);
    // 4.2 and 1.23 are the strong glow of band 21, 1.05 is the fine glow of band 20 and 1.08 the
    // glow along its base.
    EXPECT_EQ(path_widths(shapes), (std::vector<float>{4.2f, 1.23f, 1.05f, 1.08f}));
    EXPECT_EQ(only<CircleShape>(shapes).size(), 4u);
    // Both meshes precede every line and disc, so the glows lie on top of the sheets.
    ASSERT_TRUE(std::holds_alternative<MeshShape>(shapes[0].shape));
    ASSERT_TRUE(std::holds_alternative<MeshShape>(shapes[1].shape));
    EXPECT_EQ(shapes[0].clip_rect, (Rect{{97, 47}, {703, 453}})) << "the field grown by 3";

    // The glow's colour at the arch's centre: mix(e, white, 0.26) × √g · 0.94.
    const auto fine = only<PathShape>(shapes)[1];
    // Index 1 is the stroke of width 1.23, the inner line of band 21's strong glow.
    const BandRibbonStyle s21 = *band_ribbon_style(kFieldArea, points[21], 21, 48);
    const Vec2 top = ribbon_point(s21, kField, s21.balance);
    const Color32 expected = scale_colour(ui_kit::lerp_colour(s21.colour, Color32::from_rgb(255, 255, 255), 0.26f),
                                          std::sqrt(s21.intensity) * 0.94f);
    // The stroke takes its colour from a callback on the position, so it is evaluated at the top
    // of the arch, where the pan equals the balance.
    EXPECT_EQ((*fine.stroke.callback)(Rect{}, top), expected);

    // Hovering band 20: the strong glow, then its row of 45 points, the ribbon at width 2 and two discs last.
    const auto hovered = ribbons(points, 20);
    EXPECT_EQ(path_widths(hovered), (std::vector<float>{4.2f, 1.23f, 4.2f, 1.23f, 1.08f, 1.0f, 2.0f}));
    // Index 5 is the stroke of width 1.0. Hovering has also replaced band 20's fine glow by the
    // strong pair, while its base glow of 1.08 remains.
    EXPECT_EQ(only<PathShape>(hovered)[5].points.size(), 45u);
    const auto discs = only<CircleShape>(hovered);
    ASSERT_EQ(discs.size(), 6u);
    // The first four discs belong to the ribbons themselves; the hover adds a wide faint one and
    // then a small solid one over it.
    EXPECT_EQ(discs[4].radius, 7.0f);
    EXPECT_EQ(discs[5].radius, 3.4f);
    const BandRibbonStyle s20 = *band_ribbon_style(kFieldArea, points[20], 20, 48);
    const Color32 e = ui_kit::mix_colours(s20.colour, Color32::from_rgb(255, 255, 255), 0.42f);
    EXPECT_EQ(discs[5].fill, e);
    EXPECT_EQ(discs[4].fill, scale_colour(e, 0.25f));
    // Nothing is painted after the hover's discs, so no other ribbon can cover them.
    EXPECT_TRUE(std::holds_alternative<CircleShape>(hovered.back().shape));
}

TEST(FieldRibbons, APointLikeBandIsTwoUprightMarks) {
    // At balance −1 band_spread is 0 whatever the spread, so even 0.9 leaves no arch to draw.
    const auto shapes = ribbons(with_bands({{5, {-1, 0.9f, -20, false}}}), std::nullopt);
    const auto marks = only<SegmentShape>(shapes);
    ASSERT_EQ(marks.size(), 2u);
    // The wide mark comes first and the narrow one is painted over it, at the same x.
    EXPECT_EQ(marks[0].stroke.width, 7.0f);
    EXPECT_EQ(marks[1].stroke.width, 2.0f);
    for (const SegmentShape& m : marks) {
        EXPECT_EQ(m.a.x, m.b.x);
        EXPECT_EQ(m.a.x, field_position(kField, 5.5f / 48.0f, -1).x);
        // Each mark stands on the front edge of row 5 and reaches to its back edge, which is where
        // row 6 begins.
        EXPECT_NEAR(m.a.y - m.b.y, field_position(kField, 5.0f / 48.0f, -1).y - field_position(kField, 6.0f / 48.0f, -1).y, 1e-3);
    }
    EXPECT_TRUE(only<PathShape>(shapes).empty());
    // A field with a NaN width must be turned away before any geometry is computed; this band
    // would otherwise have a normal ribbon.
    EXPECT_TRUE(ribbons(with_bands({{5, {0, 0.4f, -20, false}}}), std::nullopt, Rect{{0, 0}, {kNaN, 10}}).empty());
}

}  // namespace
}  // namespace veltrane
