/*
 * Checks the two-lane level timeline by painting it into a recorded list of shapes and comparing
 * positions, widths and colours with values worked out by hand. A test builds a style with
 * style_for, sends it and two series through draw, and reads the result back from Drawn by shape
 * type. The indexes used on those lists depend on paint order: grid lines come before the lanes'
 * centre lines, lane 0 before lane 1, and the playhead's segments and triangles last among their
 * kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/test_support/non_finite.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/paired_timeline.h"
#include "toolkit/paint/painter.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::MeshShape;
using toolkit::PathShape;
using toolkit::Rect;
using toolkit::SegmentShape;
using ui_kit::testing::only;
using ui_kit::testing::painted;
using veltrane::test_support::kNaN;

constexpr Color32 kOwn = rgb(0xB2B3C1);
constexpr Color32 kProposal = rgb(0x39F0D6);
constexpr Color32 kGrid = rgb(0x33384B);

// The second lane starts at y = 50 whatever lane_height is, so the default height leaves a gap of
// 10 and a union from y = 0 to 90; a height above 50 would make the lanes overlap.
PairedTimelineStyle style_for(float width, float lane_height = 40.0f) {
    return {{Rect{{0, 0}, {width, lane_height}}, Rect{{0, 50}, {width, 50 + lane_height}}}, {kOwn, kProposal}, kGrid};
}

struct Drawn {
    std::vector<toolkit::ClippedShape> shapes;
    std::vector<SegmentShape> segments() const { return only<SegmentShape>(shapes); }
    std::vector<MeshShape> meshes() const { return only<MeshShape>(shapes); }
};

Drawn draw(const PairedTimelineStyle& style, const std::vector<float>& a, const std::vector<float>& b,
           size_t selected = 1, bool playhead = false, float fraction = 0.0f) {
    return {painted([&](const toolkit::Painter& p) {
        paint_paired_timeline(style, p, {std::span<const float>(a), std::span<const float>(b)}, selected, playhead,
                              fraction);
    })};
}

// Each comparison adds 0 or 1 to the count. Exact float equality holds because the lane bounds are
// small whole numbers, and matching both ends keeps the horizontal centre lines out.
size_t vertical_grid_lines(const Drawn& drawn, float top, float bottom) {
    size_t n = 0;
    for (const SegmentShape& s : drawn.segments()) {
        n += s.a.x == s.b.x && s.a.y == top && s.b.y == bottom && s.stroke.width == 1.0f;
    }
    return n;
}

TEST(PairedTimeline, GuardsGridAndColumns) {
    const std::vector<float> levels(100, 0.5f);
    EXPECT_TRUE(draw(style_for(300, 1.5f), levels, levels).shapes.empty()) << "a lane 1.5 high";
    PairedTimelineStyle nan_lane = style_for(300);
    // One bad coordinate in one lane suppresses the whole drawing, the intact lane included.
    nan_lane.lanes[0].max.x = kNaN;
    EXPECT_TRUE(draw(nan_lane, levels, levels).shapes.empty());

    // Grid: 17 lines over a union wider than 540, 9 otherwise; weights 0.65 on every fourth.
    EXPECT_EQ(vertical_grid_lines(draw(style_for(541), {}, {}), 0, 90), 17u);
    const Drawn narrow = draw(style_for(540), {}, {});
    EXPECT_EQ(vertical_grid_lines(narrow, 0, 90), 9u);
    EXPECT_EQ(narrow.segments()[0].stroke.color, scale_colour(kGrid, 0.65f));
    EXPECT_EQ(narrow.segments()[1].stroke.color, scale_colour(kGrid, 0.24f));
    EXPECT_EQ(narrow.segments()[4].stroke.color, scale_colour(kGrid, 0.65f));
    // Fewer than 2 values: the centre lines only, the unselected one at 0.6 emphasis.
    const auto only_centres = narrow.segments();
    // Nine grid lines and two centre lines make 11, so index 9 is lane 0 and index 10 is lane 1.
    // draw selects lane 1 by default, which leaves lane 0 dimmed.
    ASSERT_EQ(only_centres.size(), 11u);
    EXPECT_EQ(only_centres[9].a.y, 20.0f);
    EXPECT_EQ(only_centres[9].stroke.color, scale_colour(kOwn, 0.3f * 0.6f));
    EXPECT_EQ(only_centres[10].stroke.color, scale_colour(kProposal, 0.3f));
    EXPECT_TRUE(draw(style_for(300), {1.0f}, {}).meshes().empty());

    // 10,000 values in 300 points: 300 columns of 33 or 34 values; a spike in column 7 only lifts column 7.
    std::vector<float> many(10000, 0.25f);
    // Integer division gives 70000 / 300 = 233, right at the start of column 7, so a column
    // boundary off by one would lift column 6 instead.
    many[7 * 10000 / 300] = 1.0f;
    const auto meshes = draw(style_for(300), many, std::vector<float>(100, 0.5f)).meshes();
    ASSERT_EQ(meshes.size(), 2u);
    // Three vertices per column, and four triangles for each of the 299 gaps between neighbouring
    // columns.
    EXPECT_EQ(meshes[0].mesh.vertices.size(), 900u);
    EXPECT_EQ(meshes[0].mesh.indices.size(), 299u * 12u);
    EXPECT_EQ(meshes[1].mesh.vertices.size(), 300u) << "100 values give 100 columns";
    const auto top_of = [&](size_t column) { return meshes[0].mesh.vertices[3 * column].pos.y; };
    // At a peak of 1.0 the largest rise is 40 · 0.48 = 19.2, so column 7 reaches y = 0.8, and a
    // level of 0.25 rises 4.8 to y = 15.2.
    EXPECT_FLOAT_EQ(top_of(7), 20.0f - 40.0f * 0.48f) << "the peak of both series scales both lanes";
    EXPECT_FLOAT_EQ(top_of(6), 20.0f - 0.25f * 40.0f * 0.48f);
    EXPECT_FLOAT_EQ(top_of(8), top_of(6));
    EXPECT_EQ(meshes[0].mesh.vertices[3 * 299].pos.x, 300.0f);
}

TEST(PairedTimeline, NonFiniteAndNegativeLevels) {
    // The peak stays at least 0.1; NaN and −1 count as silence.
    const std::vector<float> odd{kNaN, -1.0f, 0.05f, INFINITY};
    const auto mesh = draw(style_for(300), odd, {}).meshes().at(0).mesh;
    ASSERT_EQ(mesh.vertices.size(), 12u);
    EXPECT_EQ(mesh.vertices[0].pos.y, 20.0f);
    EXPECT_EQ(mesh.vertices[3].pos.y, 20.0f);
    // 0.05 over the floored peak of 0.1 gives 0.5, a rise of 9.6 to y = 10.4. Infinity is drawn as
    // silence too; had it set the peak, this level would have shrunk to nothing.
    EXPECT_FLOAT_EQ(mesh.vertices[6].pos.y, 20.0f - 0.5f * 40.0f * 0.48f);
    EXPECT_EQ(mesh.vertices[9].pos.y, 20.0f);
}

// The lit colour of column u's top vertex, as the lane colours drift and the playhead lights them.
Color32 expected_top(float u, float d, float strength) {
    const Color32 base = mix_colours(kProposal, kOwn, 0.18f * u);
    return scale_colour(mix_colours(base, kOpaqueWhite, 0.62f * d), 0.99f * strength);
}

TEST(PairedTimeline, PlayheadLightsTheColumnsAroundIt) {
    // 201 columns in a 201-wide lane: column i sits at u = i/200.
    const std::vector<float> levels(201, 1.0f);
    const PairedTimelineStyle style = style_for(201);
    const auto lit = draw(style, levels, levels, 1, true, 0.5f).meshes().at(1).mesh;
    const auto top = [&](size_t column) { return lit.vertices[3 * column].color; };
    struct Case {
        size_t column;
        float d;
        float side;
    };
    // The light is lopsided: column 90, ten columns left of the playhead, is still lit, while
    // column 104, four to the right, is not. Columns up to the playhead keep full strength and
    // those after it drop to 0.71.
    for (const Case& c : {Case{90, 0.1225f, 1.0f}, Case{101, 0.308025f, 0.71f}, Case{104, 0.0f, 0.71f},
                          Case{100, 1.0f, 1.0f}}) {
        const float u = static_cast<float>(c.column) / 200.0f;
        EXPECT_EQ(top(c.column), expected_top(u, c.d, c.side)) << "column u = " << u;
    }

    // Hidden playheads: no light, the resting strength 0.82, no playhead shapes.
    for (const float fraction : {1.2f, -0.1f, kNaN}) {
        const Drawn hidden = draw(style, levels, levels, 1, true, fraction);
        // Vertex 180 is the top of column 60, which sits at u = 60 / 200 = 0.3.
        EXPECT_EQ(hidden.meshes().at(1).mesh.vertices[180].color, expected_top(0.3f, 0.0f, 0.82f)) << fraction;
        EXPECT_TRUE(only<PathShape>(hidden.shapes).size() == 4u) << "outlines only, no triangles";
    }

    // The playhead: shade and light over the union, glow and light over the selected lane, two triangles.
    const Drawn shown = draw(style, levels, levels, 0, true, 0.5f);
    const auto segments = shown.segments();
    const Color32 light = mix_colours(kOwn, kOpaqueWhite, 0.58f);
    ASSERT_GE(segments.size(), 4u);
    const auto tail = std::vector<SegmentShape>(segments.end() - 4, segments.end());
    EXPECT_EQ(tail[0].a, (toolkit::Vec2{100.5f, 0}));
    EXPECT_EQ(tail[0].b.y, 90.0f);
    EXPECT_EQ(tail[0].stroke.width, 3.0f);
    EXPECT_EQ(tail[0].stroke.color, Color32::from_word(0x73000000u));
    EXPECT_EQ(tail[1].stroke.color, light);
    EXPECT_EQ(tail[2].b.y, 40.0f) << "over the selected lane 0";
    EXPECT_EQ(tail[2].stroke.color, scale_colour(kOwn, 0.14f));
    EXPECT_EQ(tail[3].stroke.width, 1.5f);
    const auto triangles = only<PathShape>(shown.shapes);
    ASSERT_EQ(triangles.size(), 6u);
    EXPECT_EQ(triangles[4].points, (std::vector<toolkit::Vec2>{{96.5f, 0}, {104.5f, 0}, {100.5f, 5}}));
    // The lower triangle stands on the bottom of the selected lane, y = 40, and not on the bottom
    // of the union at 90.
    EXPECT_EQ(triangles[5].points, (std::vector<toolkit::Vec2>{{96.5f, 40}, {104.5f, 40}, {100.5f, 35}}));
    EXPECT_EQ(triangles[5].fill, light);
}

}  // namespace
}  // namespace veltrane::studio_kit
