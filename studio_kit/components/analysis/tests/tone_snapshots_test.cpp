/*
 * Checks the geometry helpers for tone snapshots directly, and the two painters through the shapes
 * they emit. Each painter test paints into a recording painter, splits the shapes by type and
 * recognises their roles by point count, stroke width and paint order. Row counts, skipped rows
 * and the limit of 32 rows show up as numbers of outlines and ribbon vertices, while levels and
 * clamping show up as point positions. The expected numbers are worked out from the shared rect
 * and style, so changing either one changes them.
 */
#include "studio_kit/components/analysis/tone_snapshots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "base/test_support/non_finite.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "toolkit/paint/painter.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::MeshShape;
using toolkit::PathShape;
using toolkit::Rect;
using toolkit::SegmentShape;
using toolkit::Vec2;
using ui_kit::testing::only;
using ui_kit::testing::painted;

using veltrane::test_support::kNaN;

Color32 snapshot_w(uint32_t word) { return Color32::from_word(word); }

// Low, mid, high, grid and reference, in that order. Black to white in the lower half makes the
// mixed values easy to work out by hand.
const HarmonicViewStyle kStyle{snapshot_w(0xff000000u), snapshot_w(0xffffffffu), snapshot_w(0xff0000ffu), snapshot_w(0xff808080u), snapshot_w(0xff00ff00u)};
// 700 wide and 260 high with its bottom at y = 280, the figures the expected positions below are
// built from.
const Rect kRect{{10, 20}, {710, 280}};

// A painter may add its ribbon mesh even when no ribbon was built, so empty meshes are dropped
// before the counts are checked.
std::vector<MeshShape> non_empty_meshes(const std::vector<toolkit::ClippedShape>& shapes) {
    std::vector<MeshShape> meshes;
    for (const MeshShape& m : only<MeshShape>(shapes))
        if (!m.mesh.vertices.empty()) meshes.push_back(m);
    return meshes;
}

TEST(ToneSnapshots, RampAndStripPairs) {
    EXPECT_EQ(three_colour_ramp(kStyle, 0.0f).word(), 0xff000000u);
    // Halfway between low and mid is 127.5 per channel, which rounds up to 0x80.
    EXPECT_EQ(three_colour_ramp(kStyle, 0.25f).word(), 0xff808080u);
    EXPECT_EQ(three_colour_ramp(kStyle, 0.5f).word(), 0xffffffffu);
    EXPECT_EQ(three_colour_ramp(kStyle, 1.0f).word(), 0xff0000ffu);

    toolkit::Mesh mesh;
    push_strip_pair(mesh, true, {0, 0}, kStyle.low, {0, 1}, kStyle.mid);  // nothing before: no triangles
    push_strip_pair(mesh, true, {1, 0}, kStyle.low, {1, 1}, kStyle.mid);
    push_strip_pair(mesh, false, {5, 0}, kStyle.low, {5, 1}, kStyle.mid);  // a break in the strip
    push_strip_pair(mesh, true, {6, 0}, kStyle.high, {6, 1}, kStyle.high);
    // The second pair closes a quad on vertices 0 to 3 and the fourth on 4 to 7. No triangle joins
    // 3 to 4, because the third pair was pushed without join.
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.vertices[7].pos, (Vec2{6, 1}));
    EXPECT_EQ(mesh.vertices[1].color, kStyle.mid);
}

TEST(Harmonics, RowCountsDepthsAndSkippedRows) {
    const std::vector<float> levels(16, -20.0f);
    const std::vector<float> short_levels(3, -20.0f);
    struct Case {
        const char* what;
        size_t snapshots;
        bool short_second;
        size_t outlines;
        size_t ribbon_rows;
    };
    // In the last case the front row still gets a ribbon, so it reaches back over the skipped row
    // 1 to row 2. The waveform painter differs here: a skipped row breaks its ribbon.
    const Case cases[] = {
        {"one snapshot: front row only", 1, false, 0, 0},
        {"two rows", 2, false, 1, 1},
        {"40 snapshots: rows 0 to 31", 40, false, 31, 31},
        {"a short row 1 is skipped", 3, true, 1, 1},
    };
    for (const Case& c : cases) {
        // A snapshot only holds spans, so the level vectors have to outlive the painting. The
        // empty waves show that the harmonics need the levels alone.
        std::vector<ToneSnapshot> snapshots(c.snapshots, ToneSnapshot{{}, {}, levels});
        if (c.short_second) snapshots[1].levels = short_levels;
        const auto shapes = painted([&](const toolkit::Painter& p) { paint_harmonics(kStyle, p, kRect, snapshots, false, 0); });
        EXPECT_EQ(only<SegmentShape>(shapes).size(), 16u + 6u) << c.what;  // floor and depth lines
        const auto paths = only<PathShape>(shapes);
        // Outlines (1281-point rows at width 1), then two strokes per harmonic of 11 points.
        size_t outlines = 0;
        // Sixteen harmonics of ten steps each plus the closing point make 161 points, which tells
        // an outline from an 11-point peak stroke.
        for (const PathShape& path : paths) outlines += path.points.size() == 161 ? 1 : 0;
        EXPECT_EQ(outlines, c.outlines) << c.what;
        EXPECT_EQ(paths.size(), c.outlines + 32) << c.what;
        const auto meshes = non_empty_meshes(shapes);
        ASSERT_EQ(meshes.size(), c.ribbon_rows > 0 ? 2u : 1u) << c.what;
        // The first mesh is the ribbon when there is one, with a pair of vertices per point for
        // each ribbon row. Otherwise it is the front fill, which has a single row of pairs.
        EXPECT_EQ(meshes.front().mesh.vertices.size(), 2 * 161 * (c.ribbon_rows > 0 ? c.ribbon_rows : 1)) << c.what;
    }
    // The back row of 40 sits at depth 1: its outline's baseline is 0.34·H above the rect's bottom.
    const std::vector<float> quiet(16, -90.0f);
    // Only 32 of the 40 rows are drawn, so the row at depth 1 is snapshot 31. It is painted first,
    // which makes its outline the first path.
    std::vector<ToneSnapshot> forty(40, ToneSnapshot{{}, {}, quiet});
    const auto shapes = painted([&](const toolkit::Painter& p) { paint_harmonics(kStyle, p, kRect, forty, false, 0); });
    const PathShape backmost = only<PathShape>(shapes).front();
    EXPECT_NEAR(backmost.points[0].y, 280.0f - 0.34f * 260.0f, 1e-3f);
    EXPECT_NEAR(backmost.points[0].x, 10.0f + 0.07f * 700.0f, 1e-3f);
}

TEST(Harmonics, LevelsSetPeakHeightsAndTheHoveredHarmonicStandsOut) {
    // Levels run from −90 dB at no height to +6 dB at full height: −42 is 48 of those 96 dB and
    // gives 0.5. Values beyond either end are clamped, and NaN counts as no height.
    const std::vector<float> levels = {-90.0f, kNaN, 6.0f, 20.0f, -42.0f, -200.0f};
    const ToneSnapshot snapshot{{}, {}, levels};
    const auto shapes = painted([&](const toolkit::Painter& p) {
        paint_harmonics(kStyle, p, kRect, std::span(&snapshot, 1), true, 4);
    });
    const auto paths = only<PathShape>(shapes);
    ASSERT_EQ(paths.size(), 12u);
    // Full height is 0.94 · 260 = 244.4, so a full peak reaches y = 35.6 and a half one y = 157.8.
    const float expected_peak_y[] = {280, 280, 280 - 0.94f * 260, 280 - 0.94f * 260, 280 - 0.5f * 0.94f * 260, 280};
    // Paths come in pairs per harmonic, the wide glow before the thin line. Point 5 of 11 is the
    // middle of the slot, where the bell peaks.
    for (size_t h = 0; h < 6; ++h) {
        const PathShape& glow = paths[2 * h];
        const PathShape& line = paths[2 * h + 1];
        ASSERT_EQ(line.points.size(), 11u);
        EXPECT_NEAR(line.points[5].y, expected_peak_y[h], 1e-3f) << h;
        EXPECT_EQ(line.points[0].y, 280.0f) << h;  // the bell is 0 at the slot's edges
        EXPECT_FLOAT_EQ(glow.stroke.width, 8.0f);
        EXPECT_FLOAT_EQ(line.stroke.width, h == 4 ? 2.65f : 1.55f) << h;
    }
    // Peak dots only on raised harmonics (2, 3 and 4), the hovered one larger.
    const auto dots = only<toolkit::CircleShape>(shapes);
    // Three raised harmonics with two dots each, the larger one first, so the last two belong to
    // the hovered harmonic 4.
    ASSERT_EQ(dots.size(), 6u);
    EXPECT_FLOAT_EQ(dots[0].radius, 4.0f);
    EXPECT_FLOAT_EQ(dots[4].radius, 6.0f);
    EXPECT_FLOAT_EQ(dots[5].radius, 3.3f);
    // The front fill: the hovered harmonic's colour mixed a third toward white.
    const auto meshes = non_empty_meshes(shapes);
    ASSERT_EQ(meshes.size(), 1u);
    // Each harmonic spans ten steps, so the peak of harmonic h is at point 10 · h + 5, out of 60
    // steps for six harmonics. Every point has a pair of vertices, so its first vertex is at twice
    // that index.
    const size_t k = 45;  // harmonic 4's peak
    const Color32 ramp = three_colour_ramp(kStyle, 45.0f / 60.0f);
    EXPECT_EQ(meshes[0].mesh.vertices[2 * k].color, scale_colour(mix_colours(ramp, kOpaqueWhite, 0.33f), 0.93f));
    // Point 25 is the peak of harmonic 2, which is not hovered: no white is mixed in and the scale
    // is weaker.
    EXPECT_EQ(meshes[0].mesh.vertices[2 * 25].color, scale_colour(three_colour_ramp(kStyle, 25.0f / 60.0f), 0.63f));
}

// One full period without repeating the first sample at the end, so the wave continues smoothly
// when it is read in a loop.
std::vector<float> sine(size_t length, float amplitude) {
    std::vector<float> s(length);
    for (size_t i = 0; i < length; ++i) s[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * i / length);
    return s;
}

TEST(ToneWaveform, WavePointsMapAndClamp) {
    const std::vector<float> loud = sine(64, 2.0f);
    const auto front = tone_wave_points(loud, 1.0f, kRect, 0.0f);
    // The loop undoes the mapping to get back the clamped sample value. Here top collects the
    // smallest value and bottom the largest.
    float top = 1e9f, bottom = -1e9f;
    for (size_t i = 0; i < kToneWavePoints; ++i) {
        const float c = i / 96.0f;
        const float zero_y = 20.0f + ((c - 0.5f) * -0.094f + 0.635f) * 260.0f;
        top = std::min(top, (zero_y - front[i].y) / (0.288f * 260.0f));
        bottom = std::max(bottom, (zero_y - front[i].y) / (0.288f * 260.0f));
    }
    EXPECT_NEAR(bottom, 1.17f, 1e-4f);
    EXPECT_NEAR(top, -1.17f, 1e-4f);
    EXPECT_NEAR(front.front().x, 10.0f + 0.015f * 700.0f, 1e-3f);
    EXPECT_NEAR(front.back().x, 10.0f + 0.895f * 700.0f, 1e-3f);
    // At depth 1 the left edge moves in to 0.015 + 0.183 = 0.198 of the width, and the zero line
    // rises by 0.31 of the height.
    const auto back = tone_wave_points(std::vector<float>(8, kNaN), 1.0f, kRect, 1.0f);
    EXPECT_NEAR(back.front().x, 10.0f + 0.198f * 700.0f, 1e-3f);
    EXPECT_NEAR(back.front().y, 20.0f + (0.047f + 0.635f - 0.31f) * 260.0f, 1e-3f);  // NaN reads 0
}

TEST(ToneWaveform, RowsRibbonsAndSkippedSnapshots) {
    const std::vector<float> reference = sine(64, 0.5f);
    const std::vector<float> shaped = sine(64, 0.6f);
    const std::vector<float> odd = sine(63, 0.6f);
    struct Case {
        const char* what;
        size_t snapshots;
        bool mismatch_middle;
        size_t outlines;
        size_t ribbon_pairs;
    };
    const Case cases[] = {
        {"one snapshot: front only", 1, false, 0, 0},
        {"three rows", 3, false, 2, 2},
        {"40 snapshots draw 32 rows", 40, false, 31, 31},
        {"a mismatched middle row is skipped, the front gets no ribbon", 3, true, 1, 0},
    };
    for (const Case& c : cases) {
        std::vector<ToneSnapshot> snapshots(c.snapshots, ToneSnapshot{reference, shaped, {}});
        // With 63 samples against 64 in the reference the row can't be drawn. Row 2 keeps its
        // outline, but the front row has no direct neighbour left to join.
        if (c.mismatch_middle) snapshots[1].shaped = odd;
        const auto shapes = painted([&](const toolkit::Painter& p) { paint_tone_waveform(kStyle, p, kRect, snapshots); });
        const auto paths = only<PathShape>(shapes);
        // The front row adds three strokes of the same wave, from the widest to the narrowest.
        ASSERT_EQ(paths.size(), c.outlines + 3) << c.what;
        EXPECT_FLOAT_EQ(paths.back().stroke.width, 2.35f);
        EXPECT_FLOAT_EQ(paths[paths.size() - 3].stroke.width, 12.0f);
        const auto meshes = non_empty_meshes(shapes);
        ASSERT_EQ(meshes.size(), c.ribbon_pairs > 0 ? 2u : 1u) << c.what;
        EXPECT_EQ(meshes.back().mesh.vertices.size(), 2 * kToneWavePoints) << c.what;  // the front fill
        if (c.ribbon_pairs > 0) {
            EXPECT_EQ(meshes.front().mesh.vertices.size(), 2 * kToneWavePoints * c.ribbon_pairs) << c.what;
        }
        // Grid 7 + 5 lines, 17 connectors per ribbon, then the dashed reference.
        EXPECT_GT(only<SegmentShape>(shapes).size(), 12 + 17 * c.ribbon_pairs) << c.what;
    }
}

}  // namespace
}  // namespace veltrane::studio_kit
