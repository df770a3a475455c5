/*
 * Paints each meter piece into a list of shapes and checks the geometry and colours found there.
 * The bar tests go through paint_bar, which separates the segments, all in one mesh, from the peak
 * mark, drawn as lines; the other painting tests look at the shapes in painting order, where a
 * later one lies over an earlier one. The last test covers the lookup from a pointer position to a
 * trace index, which paints nothing.
 */
#include "app/views/common/meter_pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/test_support/non_finite.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::MeshShape;
using toolkit::Rect;
using toolkit::SegmentShape;
using ui_kit::testing::only;
using ui_kit::testing::painted;

using veltrane::test_support::kNaN;

MeterBarStyle bar(float height) {
    return {Rect{{10, 10}, {22, 10 + height}}, Color32::from_rgb(20, 22, 24), Color32::from_rgb(60, 200, 90),
            Color32::from_rgb(240, 200, 40), Color32::from_rgb(250, 40, 30)};
}

struct BarPaint {
    toolkit::Mesh segments;
    std::vector<SegmentShape> peak_lines;
    size_t shapes = 0;
};

BarPaint paint_bar(const MeterBarStyle& style, float rms, float peak) {
    const auto shapes = painted([&](const toolkit::Painter& p) {
        paint_meter_bar(style, p, rms, peak, Color32::from_rgb(30, 120, 200));
    });
    BarPaint result{{}, only<SegmentShape>(shapes), shapes.size()};
    // A bar too small to paint gives no mesh, so segments stays empty and its vertex count reads
    // 0.
    if (const auto meshes = only<MeshShape>(shapes); !meshes.empty()) result.segments = meshes[0].mesh;
    return result;
}

// The colour of segment i: its third column's top vertex is drawn at full strength.
Color32 segment_colour(const toolkit::Mesh& mesh, size_t i) { return mesh.vertices[i * 8 + 4].color; }

TEST(MeterBar, SegmentCountFollowsTheHeight) {
    struct Case {
        float height;
        size_t segments;
    };
    // One segment takes about 4 points, with the count held to 4 … 128: 100 points give 25, and
    // 600 stop at 128 and not 150. Each segment has four columns of two vertices, which make three
    // quads and so 18 indices.
    const Case cases[] = {{11.9f, 0}, {12.0f, 4}, {100.0f, 25}, {600.0f, 128}};
    for (const Case& c : cases) {
        const BarPaint paint = paint_bar(bar(c.height), -20, -10);
        EXPECT_EQ(paint.segments.vertices.size(), 8 * c.segments) << c.height;
        EXPECT_EQ(paint.segments.indices.size(), 18 * c.segments) << c.height;
    }
    EXPECT_EQ(paint_bar(bar(11.9f), -20, -10).shapes, 0u);
    MeterBarStyle narrow = bar(100);
    narrow.rect.max.x = narrow.rect.min.x + 3.9f;
    EXPECT_EQ(paint_bar(narrow, -20, -10).shapes, 0u);
}

TEST(MeterBar, NoReadingLeavesEverySegmentUnlit) {
    // A peak of −60 dB or less, or NaN, counts as no reading, and the RMS of −10 is then ignored.
    for (const float peak : {-60.0f, kNaN, -80.0f}) {
        const MeterBarStyle style = bar(100);
        const BarPaint paint = paint_bar(style, -10, peak);
        for (size_t i = 0; i < 25; ++i) EXPECT_EQ(segment_colour(paint.segments, i), style.track) << peak;
        EXPECT_TRUE(paint.peak_lines.empty()) << peak;
    }
}

TEST(MeterBar, BrightToRmsDimToPeakAndZoneColours) {
    const MeterBarStyle style = bar(200);
    const BarPaint paint = paint_bar(style, -12, -3);
    const float h = 200;
    const float peak_top = style.rect.max.y - h * meter_level_fraction(-3);
    const float rms_top = style.rect.max.y - h * meter_level_fraction(-12);
    size_t bright = 0, dim = 0, unlit = 0, warn = 0;
    for (size_t i = 0; i < 50; ++i) {
        const float yc = style.rect.max.y - (static_cast<float>(i) + 0.5f) * 4.0f;
        // The warn zone begins at this share of the height. With 50 segments the centre of segment
        // i lies at (i + 0.5)/50, so segment 44 at 0.89 is the first inside it. The clip zone can
        // be left out: it lies above the peak, where an intensity of 0 leaves the track colour.
        const bool in_warn = yc <= style.rect.max.y - 0.883772f * h;
        // Below the warn zone the colour blends from the one passed to paint_bar's painter call
        // into the base, reached at 1/1.4, about 71 %, of the height.
        const Color32 zone = in_warn ? style.warn
                                     : studio_kit::mix_toward(Color32::from_rgb(30, 120, 200), style.base,
                                                              std::fmin(1.0f, 1.4f * (style.rect.max.y - yc) / h));
        // y grows downwards, so a centre with a smaller y than peak_top lies above the peak and
        // stays unlit.
        const float intensity = yc < peak_top ? 0.0f : yc < rms_top ? 0.25f : 0.98f;
        EXPECT_EQ(segment_colour(paint.segments, i), studio_kit::mix_toward(style.track, zone, intensity)) << i;
        bright += intensity == 0.98f;
        dim += intensity == 0.25f;
        unlit += intensity == 0.0f;
        warn += in_warn && intensity == 0.25f;
    }
    EXPECT_GT(bright, 0u);
    EXPECT_GT(dim, 0u);
    EXPECT_GT(unlit, 0u);
    EXPECT_GT(warn, 0u);  // between −5 and −3 dB the dim segments are in the warn colour
    // The peak mark is three strokes, two faint ones and then the line at full strength on top; −3
    // dB gives all three the warn colour.
    ASSERT_EQ(paint.peak_lines.size(), 3u);
    EXPECT_FLOAT_EQ(paint.peak_lines[0].stroke.width, 6.0f);
    EXPECT_EQ(paint.peak_lines[0].stroke.color, studio_kit::scale_colour(style.warn, 0.14f));
    EXPECT_EQ(paint.peak_lines[1].stroke.color, studio_kit::scale_colour(style.warn, 0.29f));
    EXPECT_EQ(paint.peak_lines[2].stroke.color, style.warn);
    EXPECT_FLOAT_EQ(paint.peak_lines[2].a.y, peak_top);
    EXPECT_FLOAT_EQ(paint.peak_lines[2].a.x, style.rect.min.x - 0.5f);
}

TEST(MeterBar, PeakLineColourPerLevel) {
    const MeterBarStyle style = bar(100);
    struct Case {
        float peak;
        Color32 colour;
    };
    // The limits belong to the lower zone: exactly −5 dB is still base and exactly −1 dB still
    // warn. A level above 0 dB keeps the clip colour.
    const Case cases[] = {{-1.0f, style.warn}, {-0.99f, style.clip}, {-5.0f, style.base}, {-4.9f, style.warn}, {3.0f, style.clip}};
    for (const Case& c : cases) EXPECT_EQ(paint_bar(style, -30, c.peak).peak_lines.back().stroke.color, c.colour) << c.peak;
    // At full scale the top segment sits above the −1 dB height and takes the clip colour.
    const BarPaint full = paint_bar(style, 0, 0);
    EXPECT_EQ(segment_colour(full.segments, 24), studio_kit::mix_toward(style.track, style.clip, 0.98f));
}

TEST(MeterPieces, InsetFrameGuardAndLayers) {
    EXPECT_TRUE(painted([](const toolkit::Painter& p) { paint_inset_frame(p, Rect{{0, 0}, {50, 5.9f}}, Color32::from_rgb(200, 0, 0)); }).empty());
    const auto shapes = painted([](const toolkit::Painter& p) { paint_inset_frame(p, Rect{{0, 0}, {50, 20}}, Color32::from_rgb(200, 0, 0)); });
    ASSERT_EQ(shapes.size(), 5u);
    EXPECT_EQ(std::get<toolkit::RectShape>(shapes[0].shape).fill, Color32::from_rgb(5, 6, 7));
    EXPECT_EQ(std::get<SegmentShape>(shapes[1].shape).stroke.color.word(), 0x4b4b4b4bu);
    EXPECT_EQ(std::get<toolkit::RectShape>(shapes[2].shape).stroke.color.word(), 0x13131313u);
    const auto& face = std::get<MeshShape>(shapes[3].shape).mesh;
    EXPECT_EQ(face.vertices[0].pos, (toolkit::Vec2{2, 2}));
    EXPECT_EQ(face.vertices[0].color, studio_kit::mix_toward(Color32::from_rgb(200, 0, 0), studio_kit::kOpaqueBlack, 0.9f));
    EXPECT_EQ(std::get<SegmentShape>(shapes[4].shape).stroke.color.word(), 0x11111111u);
}

TEST(MeterPieces, GrooveTicksAndScrew) {
    const auto groove = only<SegmentShape>(painted([](const toolkit::Painter& p) { paint_groove_line(p, Rect{{0, 0}, {40, 10}}, 5); }));
    ASSERT_EQ(groove.size(), 2u);
    EXPECT_EQ(groove[0].a.y, 4.5f);
    EXPECT_EQ(groove[0].stroke.color.word(), 0xa8000000u);
    EXPECT_EQ(groove[1].stroke.color.word(), 0x23232323u);
    EXPECT_TRUE(painted([](const toolkit::Painter& p) { paint_groove_line(p, Rect{{0, 0}, {40, 10}}, kNaN); }).empty());

    for (const bool major : {true, false}) {
        const auto ticks = only<SegmentShape>(painted([&](const toolkit::Painter& p) {
            paint_scale_tick_pair(p, Rect{{0, 0}, {100, 10}}, major, Color32::from_rgb(1, 2, 3));
        }));
        ASSERT_EQ(ticks.size(), 2u);
        EXPECT_EQ(ticks[0].a.x, 35.0f);
        // A major tick runs from 35 points in to the edge, a minor one stops halfway at 17.5; the
        // second tick mirrors this on the right, ending at 100 or 82.5.
        EXPECT_EQ(ticks[0].b.x, major ? 0.0f : 17.5f);
        EXPECT_EQ(ticks[1].b.x, major ? 100.0f : 82.5f);
    }
    const auto screw = painted([](const toolkit::Painter& p) { paint_screw(p, 10, 10, 0); });
    ASSERT_EQ(screw.size(), 6u);
    const auto slot = only<SegmentShape>(screw);
    // At angle 0 the first slot line starts 2.45 points left of the centre at 10, and the second
    // the same distance above it.
    EXPECT_FLOAT_EQ(slot[0].a.x, 7.55f);
    EXPECT_NEAR(slot[1].a.y, 7.55f, 1e-5);
}

TEST(MeterPieces, FocusAndHoverMarks) {
    const Rect r{{0, 0}, {40, 30}};
    const Color32 colour = Color32::from_rgb(100, 180, 250);
    toolkit::Response focused;
    focused.has_focus = true;
    focused.hovered = true;
    const auto ring = painted([&](const toolkit::Painter& p) { paint_focus_ring(p, r, focused, colour); });
    // Focus wins when the widget is hovered too: one ring is painted and no corner marks.
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_EQ(std::get<toolkit::RectShape>(ring[0].shape).stroke.width, 2.0f);
    EXPECT_EQ(std::get<toolkit::RectShape>(ring[0].shape).rect, (Rect{{1.5f, 1.5f}, {38.5f, 28.5f}}));

    toolkit::Response hovered;
    hovered.hovered = true;
    const auto mark = only<SegmentShape>(painted([&](const toolkit::Painter& p) { paint_focus_ring(p, r, hovered, colour); }));
    ASSERT_EQ(mark.size(), 2u);
    // The two arms end 6 points above and 6 points right of (3, 27), a spot 3 points in from the
    // lower left corner.
    EXPECT_EQ(mark[0].b, (toolkit::Vec2{3, 21}));
    EXPECT_EQ(mark[1].b, (toolkit::Vec2{9, 27}));
    EXPECT_EQ(mark[0].stroke.color, studio_kit::linear_scale_colour(colour, 0.75f));
    EXPECT_TRUE(painted([&](const toolkit::Painter& p) { paint_focus_ring(p, r, toolkit::Response{}, colour); }).empty());
}

TEST(MeterPieces, TraceIndexAt) {
    const Rect r{{10, 10}, {110, 60}};
    struct Case {
        float x, y;
        size_t count;
        std::optional<size_t> index;
    };
    // The index is the share of the width times count − 1, rounded: x 55 gives 0.45 · 10 = 4.5 and
    // so 5. The right edge is still inside and gives 10; an empty trace, a NaN or a point outside
    // gives none.
    const Case cases[] = {
        {110, 30, 11, 10}, {10, 30, 11, 0},  {55, 30, 11, 5},  {60, 30, 11, 5},  // 4.5 rounds away from zero
        {70, 30, 1, 0},    {110.1f, 30, 11, {}}, {50, 9, 11, {}}, {50, 30, 0, {}}, {kNaN, 30, 11, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(trace_index_at(r, c.x, c.y, c.count), c.index) << c.x << " " << c.count;
    // A rectangle without width has nothing to divide by, so even an x on its edge finds no index.
    EXPECT_EQ(trace_index_at(Rect{{10, 10}, {10, 60}}, 10, 30, 5), std::nullopt);
}

}  // namespace
}  // namespace veltrane
