#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "app/panes/plot/waterfall_painters.h"
#include "app/views/common/analysis_palette.h"
#include "app/views/common/spectrum_fill.h"
#include "base/test_support/non_finite.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane {
namespace {

using toolkit::ClippedShape;
using toolkit::Color32;
using toolkit::MeshShape;
using toolkit::PathShape;
using toolkit::Rect;
using toolkit::Vec2;
using ui_kit::testing::only;
using ui_kit::testing::painted;

using veltrane::test_support::kNaN;

Color32 hex(uint32_t rgb) {
    return Color32::from_rgb(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}

// An 800 × 400 plot (the harness screen's width) whose ramp runs red, green, blue across it.
const PlotRamp kRamp{Rect{{0, 0}, {800, 400}}, hex(0xFF0000), hex(0x00FF00), hex(0x0000FF)};
const RibbonColours kRibbon{hex(0x101010), {hex(0x808080), hex(0xFFFFFF), hex(0x000000)}};

Color32 outline_colour(const PathShape& path, Vec2 at) { return (*path.stroke.callback)(Rect{}, at); }

TEST(AnalysisPalette, RolesInBothModesAndFading) {
    struct Case {
        const char* role;
        Color32 AnalysisPalette::*field;
        uint32_t light;
        uint32_t dark;
    };
    const Case cases[] = {
        {"background", &AnalysisPalette::background, 0xFAF9F7, 0x090B12},
        {"grid", &AnalysisPalette::grid, 0xC8C7C7, 0x33384B},
        {"text", &AnalysisPalette::text, 0x1B1C22, 0xF3F2EE},
        {"secondary text", &AnalysisPalette::secondary_text, 0x4A4B56, 0xB2B3C1},
        {"muted text", &AnalysisPalette::muted_text, 0x646573, 0x85889B},
        {"accent", &AnalysisPalette::accent, 0xBA3F18, 0xFF7445},
        {"teal", &AnalysisPalette::teal, 0x00776B, 0x39F0D6},
        {"blue", &AnalysisPalette::blue, 0x1772B6, 0x4BADFF},
        {"violet", &AnalysisPalette::violet, 0x673FB7, 0xB78FFF},
        {"gold", &AnalysisPalette::gold, 0x945E0F, 0xFFC953},
        {"magenta", &AnalysisPalette::magenta, 0xA5276C, 0xFF67A2},
    };
    const AnalysisPalette light = analysis_palette(build_studio_palette(false));
    const AnalysisPalette dark = analysis_palette(build_studio_palette(true));
    for (const Case& c : cases) {
        EXPECT_EQ(light.*c.field, hex(c.light)) << c.role;
        EXPECT_EQ(dark.*c.field, hex(c.dark)) << c.role;
    }
    EXPECT_EQ(toolkit::scale_colour(dark.accent, 0.5f), Color32::from_premultiplied(128, 58, 35, 128));
}

TEST(AnalysisPalette, OfflineAnalysisOnlyWithoutAnyLiveSource) {
    struct Case {
        const char* what;
        bool offline, host_input, live_input, live_signal, used;
    };
    const Case cases[] = {
        {"offline alone", true, false, false, false, true},
        {"nothing loaded", false, false, false, false, false},
        {"host input", true, true, false, false, false},
        {"live input on before any signal", true, false, true, false, false},
        {"live signal", true, false, false, true, false},
        {"everything live", true, true, true, true, false},
        {"live signal without offline", false, false, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(offline_analysis_used(c.offline, c.host_input, c.live_input, c.live_signal), c.used) << c.what;
    }
}

TEST(SpectrumFill, SixVerticesPerPointAndFourQuadsPerJoin) {
    const std::vector<Vec2> points{{0, 100}, {400, -50}, {800, 300}};
    const auto shapes = painted([&](const toolkit::Painter& p) { paint_spectrum_fill(kRamp, p, points, 0.5f); });
    for (const ClippedShape& s : shapes) EXPECT_EQ(s.clip_rect, kRamp.area);
    const auto meshes = only<MeshShape>(shapes);
    ASSERT_EQ(meshes.size(), 1u);
    const toolkit::Mesh& mesh = meshes[0].mesh;
    ASSERT_EQ(mesh.vertices.size(), 18u);
    ASSERT_EQ(mesh.indices.size(), 2u * 8u * 3u);
    // The first join: pairs 0-1, 2-3, 3-4, 4-5 of column 0 (vertices 0..5) and column 1 (6..11); 1-2 open.
    const std::vector<uint32_t> first_join{0, 1, 6, 6, 1, 7, 2, 3, 8, 8, 3, 9, 3, 4, 9, 9, 4, 10, 4, 5, 10, 10, 5, 11};
    EXPECT_EQ(std::vector<uint32_t>(mesh.indices.begin(), mesh.indices.begin() + 24), first_join);

    // The middle point lies above the plot: its line is held at the top edge. The middle of the ramp is green.
    const float ys[] = {-9, 0, 0, 64, 268, 400};
    const float weights[] = {0, 0.27f, 0.56f, 0.32f, 0.14f, 0.018f};
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(mesh.vertices[6 + k].pos, (Vec2{400, ys[k]})) << k;
        EXPECT_EQ(mesh.vertices[6 + k].color, toolkit::scale_colour(hex(0x00FF00), weights[k] * 0.5f)) << k;
    }

    const auto outlines = only<PathShape>(shapes);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].points, points);
    EXPECT_FLOAT_EQ(outlines[0].stroke.width, 1.5f);
    EXPECT_EQ(outline_colour(outlines[0], {0, 0}), toolkit::scale_colour(hex(0xFF0000), 0.5f));
    EXPECT_EQ(outline_colour(outlines[0], {800, 0}), toolkit::scale_colour(hex(0x0000FF), 0.5f));
}

TEST(SpectrumFill, NonFinitePointSplitsTheCurveIntoTwoAreas) {
    const std::vector<Vec2> points{{0, 100}, {100, 120}, {200, kNaN}, {300, 150}, {400, 90}};
    const auto shapes = painted([&](const toolkit::Painter& p) { paint_spectrum_fill(kRamp, p, points, 1.0f, 1.0f); });
    const auto meshes = only<MeshShape>(shapes);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].mesh.vertices.size(), 24u);
    EXPECT_EQ(meshes[0].mesh.indices.size(), 2u * 24u);  // no triangle reaches across the gap
    for (uint32_t i = 0; i < meshes[0].mesh.indices.size(); i += 3) {
        const uint32_t a = meshes[0].mesh.indices[i] / 12, b = meshes[0].mesh.indices[i + 2] / 12;
        EXPECT_EQ(a, b) << "triangle " << i / 3 << " joins both areas";
    }
    const auto outlines = only<PathShape>(shapes);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0].points, (std::vector<Vec2>{{0, 100}, {100, 120}}));
    EXPECT_EQ(outlines[1].points, (std::vector<Vec2>{{300, 150}, {400, 90}}));
    EXPECT_FLOAT_EQ(outlines[1].stroke.width, 1.0f);  // the fold-down curve's thinner line
}

TEST(SpectrumFill, OpacityIsClampedAndZeroDrawsTransparent) {
    const std::vector<Vec2> points{{0, 100}, {600, 200}};
    const auto paint = [&](float opacity) {
        return painted([&](const toolkit::Painter& p) { paint_spectrum_fill(kRamp, p, points, opacity); });
    };
    const auto full = paint(1.0f);
    const auto over = paint(2.0f);
    ASSERT_EQ(only<MeshShape>(over).size(), 1u);
    EXPECT_EQ(only<MeshShape>(over)[0].mesh, only<MeshShape>(full)[0].mesh);
    EXPECT_EQ(outline_colour(only<PathShape>(over)[0], {600, 0}), outline_colour(only<PathShape>(full)[0], {600, 0}));

    const auto zero = paint(0.0f);
    const auto zero_meshes = only<MeshShape>(zero);
    ASSERT_EQ(zero_meshes.size(), 1u);
    for (const auto& v : zero_meshes[0].mesh.vertices) EXPECT_TRUE(v.color.is_transparent());
    EXPECT_TRUE(outline_colour(only<PathShape>(zero)[0], {600, 0}).is_transparent());
}

TEST(SpectrumFill, NothingForTooFewPointsBadOpacityOrEmptyArea) {
    const std::vector<Vec2> two{{0, 100}, {600, 200}};
    const std::vector<Vec2> one{{0, 100}};
    PlotRamp flat = kRamp;
    flat.area.max.y = flat.area.min.y;
    PlotRamp nan_edge = kRamp;
    nan_edge.area.max.x = kNaN;
    EXPECT_TRUE(painted([&](const toolkit::Painter& p) { paint_spectrum_fill(kRamp, p, one, 1.0f); }).empty());
    EXPECT_TRUE(painted([&](const toolkit::Painter& p) { paint_spectrum_fill(kRamp, p, two, kNaN); }).empty());
    EXPECT_TRUE(painted([&](const toolkit::Painter& p) { paint_spectrum_fill(flat, p, two, 1.0f); }).empty());
    EXPECT_TRUE(painted([&](const toolkit::Painter& p) { paint_spectrum_fill(nan_edge, p, two, 1.0f); }).empty());
}

// A flat row across the plot, 200 points above its bottom, with its two ends at the bottom.
std::vector<Vec2> row_points() {
    std::vector<Vec2> points;
    for (int i = 0; i <= 20; ++i) points.push_back({40.0f * static_cast<float>(i), i == 0 || i == 20 ? 400.0f : 200.0f});
    return points;
}

std::vector<ClippedShape> ribbon(float age, float progress, bool in_between = false, float pixels_per_point = 1.0f) {
    const auto points = row_points();
    return painted(
        [&](const toolkit::Painter& p) { paint_spectrum_ribbon(kRamp, p, points, age, progress, kRibbon, in_between); },
        pixels_per_point);
}

TEST(SpectrumRibbon, RowOpacityOverItsLife) {
    // The body vertex on the line carries weight 0.33 of the row colour times the row opacity; at the
    // row's middle the point is high enough and far enough from the ends for nothing else to fade it.
    struct Case {
        float age;
        float opacity;  // 0: nothing drawn
    };
    const Case cases[] = {{0.0f, 0.0f}, {1.0f / 24, 0.5f}, {1.0f / 12, 1.0f}, {0.5f, 0.969f}, {1.0f, 0.0f}};
    for (const Case& c : cases) {
        const auto shapes = ribbon(c.age, 1.0f);
        if (c.opacity == 0.0f) {
            EXPECT_TRUE(shapes.empty()) << c.age;
            continue;
        }
        const auto meshes = only<MeshShape>(shapes);
        ASSERT_EQ(meshes.size(), 1u) << c.age;
        const toolkit::Vertex& line = meshes[0].mesh.vertices[10 * 6 + 2];
        EXPECT_NEAR(line.color.a, 255.0f * 0.33f * c.opacity, 1.0f) << c.age;
    }
    // Half revealed: half the opacity.
    const auto half = only<MeshShape>(ribbon(0.5f, 0.5f));
    ASSERT_EQ(half.size(), 1u);
    EXPECT_NEAR(half[0].mesh.vertices[62].color.a, 255.0f * 0.33f * 0.969f * 0.5f, 1.0f);
}

TEST(SpectrumRibbon, AgedRowIsNarrowedLiftedAndFlattened) {
    const auto shapes = ribbon(0.5f, 1.0f);
    const auto meshes = only<MeshShape>(shapes);
    const auto outlines = only<PathShape>(shapes);
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(meshes[0].mesh.vertices.size(), 21u * 6u);
    EXPECT_EQ(meshes[0].mesh.indices.size(), 20u * 10u * 3u);
    EXPECT_FLOAT_EQ(outlines[0].stroke.width, 1.12f);

    // Depth at age 0.5: 1 − 0.5^1.18 = 0.558652.
    const float depth = 0.558652f;
    const std::vector<Vec2>& line = outlines[0].points;
    const float baseline = 400.0f - 0.652f * depth * 400.0f;
    EXPECT_NEAR(line.front().x, 400.0f - 400.0f * (1 - 0.4f * depth) + 28.8f * depth, 1e-3f);
    EXPECT_NEAR(line.back().x, 400.0f + 400.0f * (1 - 0.4f * depth) + 28.8f * depth, 1e-3f);
    EXPECT_NEAR(line.front().y, baseline, 1e-3f);
    EXPECT_NEAR(line[10].y, baseline - 200.0f * (1 - 0.747f * depth), 1e-3f);

    // Nothing of the row lies below its baseline, and the row's ends (at the plot bottom) are unlit.
    for (const auto& v : meshes[0].mesh.vertices) EXPECT_LE(v.pos.y, baseline + 1e-3f);
    for (size_t k = 0; k < 6; ++k) EXPECT_TRUE(meshes[0].mesh.vertices[k].color.is_transparent()) << k;
    EXPECT_TRUE(outline_colour(outlines[0], line.front()).is_transparent());
}

TEST(SpectrumRibbon, ClipBottomFollowsTheAgeBandAndDevicePixels) {
    // Age 0.5 lies in the band of 1/3: 1 − (2/3)^1.18 = 0.380243, so the clip ends 0.652 · 0.380243 · 400
    // above the plot bottom, plus one point and two device pixels.
    const float band = 400.0f - 0.652f * 0.380243f * 400.0f + 1.0f;
    struct Case {
        float pixels_per_point;
        float bottom;
    };
    for (const Case& c : {Case{1.0f, band + 2.0f}, Case{2.0f, band + 1.0f}}) {
        const auto shapes = ribbon(0.5f, 1.0f, false, c.pixels_per_point);
        ASSERT_FALSE(shapes.empty());
        for (const ClippedShape& s : shapes) EXPECT_NEAR(s.clip_rect.max.y, c.bottom, 0.01f) << c.pixels_per_point;
    }
    // Young rows are clipped at the plot bottom.
    for (const ClippedShape& s : ribbon(0.05f, 1.0f)) EXPECT_EQ(s.clip_rect, kRamp.area);
}

TEST(SpectrumRibbon, InBetweenRowIsAFaintOutlineOnly) {
    const auto shapes = ribbon(0.5f, 1.0f, true);
    EXPECT_TRUE(only<MeshShape>(shapes).empty());
    const auto outlines = only<PathShape>(shapes);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_FLOAT_EQ(outlines[0].stroke.width, 1.01f);
    const auto real = only<PathShape>(ribbon(0.5f, 1.0f));
    const Vec2 middle = outlines[0].points[10];
    // Weight 0.22 against 0.91 − 0.19 · 0.5 for a real row.
    EXPECT_NEAR(outline_colour(outlines[0], middle).a, outline_colour(real[0], middle).a * 0.22f / 0.815f, 1.0f);
}

TEST(SpectrumRibbon, NothingForBadInput) {
    auto broken = row_points();
    broken[5].y = kNaN;
    const auto paint = [](std::span<const Vec2> points, float age, float progress) {
        return painted(
            [&](const toolkit::Painter& p) { paint_spectrum_ribbon(kRamp, p, points, age, progress, kRibbon, false); });
    };
    const auto good = row_points();
    EXPECT_FALSE(paint(good, 0.5f, 1.0f).empty());
    EXPECT_TRUE(paint(broken, 0.5f, 1.0f).empty());
    EXPECT_TRUE(paint(good, kNaN, 1.0f).empty());
    EXPECT_TRUE(paint(good, 0.5f, 0.0f).empty());
    EXPECT_TRUE(paint(good, 0.5f, kNaN).empty());
    EXPECT_TRUE(paint(std::span(good).first(1), 0.5f, 1.0f).empty());
    EXPECT_TRUE(paint(good, 3.0f, 1.0f).empty());  // ages beyond 1 count as 1: invisible
}

const PlotScale kSpectrumPlot{.left = 0, .top = 0, .right = 800, .bottom = 400};

// Outline widths in painting order: 1.12 for a real row, 1.01 for an in-between row.
std::vector<float> outline_widths(const std::vector<ClippedShape>& shapes) {
    std::vector<float> widths;
    for (const auto& path : only<PathShape>(shapes)) widths.push_back(path.stroke.width);
    return widths;
}

TEST(Waterfall, LiveRowsOldestFirstWithInBetweenRows) {
    // Twelve rows 1/24 s apart at 48 kHz, newest first, and one row exactly a window old.
    std::vector<WaterfallRow> rows(13);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].position = 100000 - 2000 * i;
        rows[i].spectrum.fill(-30.0f - static_cast<float>(i));
    }
    const auto shapes = painted([&](const toolkit::Painter& p) {
        paint_live_waterfall(kRamp, p, rows, 100000, 24000, kSpectrumPlot, 1.0f, kRibbon);
    });
    // Ages 11/12 down to 1/12 are visible, each after the in-between row to its older neighbour (the first
    // has none: the row a window old is skipped); the newest row, age 0, is invisible, but its in-between
    // row at 1/24 is not.
    std::vector<float> expected{1.12f};
    for (int i = 0; i < 10; ++i) expected.insert(expected.end(), {1.01f, 1.12f});
    expected.push_back(1.01f);
    EXPECT_EQ(outline_widths(shapes), expected);
    EXPECT_EQ(only<MeshShape>(shapes).size(), 11u);
    // Older rows sit higher: the first row painted has the highest baseline.
    const auto outlines = only<PathShape>(shapes);
    EXPECT_LT(outlines.front().points.front().y, outlines.back().points.front().y);
    EXPECT_EQ(outlines.front().points.size(), 121u);
}

// After a seek or a new session the rows stamped past the current position have no age: none is painted,
// while an older row still is.
TEST(Waterfall, LiveRowsPastTheCurrentPositionAreSkipped) {
    std::vector<WaterfallRow> rows(3);
    rows[0].position = 90000;
    rows[1].position = 60000;
    rows[2].position = 40000;
    for (auto& row : rows) row.spectrum.fill(-30.0f);
    const auto shapes = painted([&](const toolkit::Painter& p) {
        paint_live_waterfall(kRamp, p, rows, 50000, 24000, kSpectrumPlot, 1.0f, kRibbon);
    });
    EXPECT_EQ(outline_widths(shapes), std::vector<float>{1.12f});
}

TEST(Waterfall, InBetweenRowsOnlyForGapsInsideTheRange) {
    struct Case {
        const char* what;
        size_t rows;
        size_t in_between;
    };
    // Offline ages (n − i) / (n + 1): gaps of 1/4 for three rows (too far apart), 1/17 for sixteen.
    const Case cases[] = {{"three rows", 3, 0}, {"sixteen rows", 16, 15}, {"one row", 1, 0}, {"none", 0, 0}};
    for (const Case& c : cases) {
        std::vector<SpectrumColumn> rows(c.rows);
        for (auto& row : rows) row.fill(-40.0f);
        const auto shapes = painted([&](const toolkit::Painter& p) {
            paint_offline_waterfall(kRamp, p, rows, kSpectrumPlot, 1.0f, kRibbon);
        });
        const auto widths = outline_widths(shapes);
        EXPECT_EQ(widths.size(), c.rows + c.in_between) << c.what;
        EXPECT_EQ(std::count(widths.begin(), widths.end(), 1.01f), static_cast<long>(c.in_between)) << c.what;
    }
}

}  // namespace
}  // namespace veltrane
