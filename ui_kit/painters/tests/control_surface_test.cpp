/*
 * Records the shapes that paint_control_surface emits and checks their geometry and colours
 * without rendering any pixels. The surface() helper runs the painter at a chosen pixel scale and
 * returns the recorded shapes; only<T>() then picks out one kind of shape, and sheen_rows()
 * reduces the sheen mesh to its row heights. The expected picture is a fill, an outline inside the
 * edge and a shaded mesh on top, with cases that drop one or more of these. The last test covers
 * the sunken state, where the result must match a direct call of paint_sunken_track.
 */
#include "ui_kit/painters/control_surface.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/test_support/non_finite.h"
#include "ui_kit/painters/sunken_track.h"
#include "ui_kit/tests/hex_colour.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane::ui_kit {
namespace {

using testing::hex;
using testing::only;
using testing::painted;
using toolkit::Color32;
using toolkit::MeshShape;
using toolkit::Painter;
using toolkit::Rect;
using toolkit::RectShape;

using veltrane::test_support::kNaN;
// 100 points wide and 28 high, with its middle at y = 34; the expected sheen positions below are
// worked out from these edges.
const Rect kBody{{10, 20}, {110, 48}};
const Color32 kSurfaceFill = hex("#272A34");
const Color32 kStroke = hex("#2D313F");

// The default state has kind 0 and is not sunken, so a call that leaves it out gets the full sheen
// at rest. A ppp of 1 makes one physical pixel equal one point.
std::vector<toolkit::ClippedShape> surface(const Rect& rect, uint8_t radius, Color32 fill, std::optional<Color32> stroke,
                                           ControlSurfaceState state = {}, bool pressed = false, float ppp = 1.0f) {
    return painted([&](const Painter& p) { paint_control_surface(p, rect, radius, fill, stroke, state, pressed); }, ppp);
}

// The y of each of the sheen's five rows.
std::vector<float> sheen_rows(const toolkit::Mesh& mesh) {
    std::vector<float> ys;
    // The mesh stores its vertices row by row, four to a row and all four at the same height, so
    // every fourth vertex is enough: 20 vertices give 5 heights.
    for (size_t i = 0; i < mesh.vertices.size(); i += 4) ys.push_back(mesh.vertices[i].pos.y);
    return ys;
}

TEST(ControlSurface, FillOutlineAndSheenWithTheRadiusLimitedTo3) {
    // The radius asked for is 6, so the 3 expected below comes from the limit and not from the
    // argument.
    const auto shapes = surface(kBody, 6, kSurfaceFill, kStroke);
    const auto rects = only<RectShape>(shapes);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].fill, kSurfaceFill);
    EXPECT_EQ(rects[0].radius, toolkit::CornerRadius::same(3));
    // The outline is a second rect with no fill of its own; otherwise it would cover the fill
    // drawn before it.
    EXPECT_TRUE(rects[1].fill.is_transparent());
    EXPECT_EQ(rects[1].stroke, (toolkit::Stroke{1.0f, kStroke}));
    EXPECT_EQ(rects[1].stroke_kind, toolkit::StrokeKind::Inside);
    const auto meshes = only<MeshShape>(shapes);
    ASSERT_EQ(meshes.size(), 1u);
    const toolkit::Mesh& sheen = meshes[0].mesh;
    ASSERT_EQ(sheen.vertices.size(), 20u);
    // Five rows of four vertices leave 4 × 3 = 12 cells, each split into two triangles of three
    // indices: 24 × 3 = 72.
    EXPECT_EQ(sheen.indices.size(), 24u * 3u);
    // Inset by 3 × 0.46 = 1.38 on the sides; vertices at 0, 0.22, 0.78 and 1 of the inset width.
    const float left = 10.0f + 1.38f, width = 100.0f - 2.76f;
    // With left = 11.38 and width = 97.24 the four columns fall at about 11.38, 32.77, 87.23 and
    // 108.62.
    EXPECT_NEAR(sheen.vertices[0].pos.x, left, 1e-4f);
    EXPECT_NEAR(sheen.vertices[1].pos.x, left + 0.22f * width, 1e-4f);
    EXPECT_NEAR(sheen.vertices[2].pos.x, left + 0.78f * width, 1e-4f);
    EXPECT_NEAR(sheen.vertices[3].pos.x, 110.0f - 1.38f, 1e-4f);
    // Rows at rest: white 18 and 9 at the top, clear in the middle, black 14 and 37 at the bottom; the
    // outer vertices carry 18 % of each row's colour.
    const Color32 inner[] = {{18, 18, 18, 18}, {9, 9, 9, 9}, {0, 0, 0, 0}, {0, 0, 0, 14}, {0, 0, 0, 37}};
    // 18 % of each inner value, rounded to the nearest whole number: 18 gives 3.24 → 3, 9 gives
    // 1.62 → 2, 14 gives 2.52 → 3 and 37 gives 6.66 → 7.
    const Color32 outer[] = {{3, 3, 3, 3}, {2, 2, 2, 2}, {0, 0, 0, 0}, {0, 0, 0, 3}, {0, 0, 0, 7}};
    for (size_t row = 0; row < 5; ++row) {
        // Vertex 4 × row + column: columns 1 and 2 are the inner pair and carry the full colour,
        // columns 0 and 3 are the faded sides.
        EXPECT_EQ(sheen.vertices[4 * row + 1].color, inner[row]) << row;
        EXPECT_EQ(sheen.vertices[4 * row + 2].color, inner[row]) << row;
        EXPECT_EQ(sheen.vertices[4 * row].color, outer[row]) << row;
        EXPECT_EQ(sheen.vertices[4 * row + 3].color, outer[row]) << row;
    }
    // One point per pixel puts the rows 1 and 2 below the top edge at 20, in the middle, and 2 and
    // 1 above the bottom edge at 48.
    EXPECT_EQ(sheen_rows(sheen), (std::vector<float>{21.0f, 22.0f, 34.0f, 46.0f, 47.0f}));
}

TEST(ControlSurface, SquareCornersHaveNoInset) {
    const auto shapes = surface(kBody, 0, kSurfaceFill, std::nullopt);
    EXPECT_EQ(only<RectShape>(shapes).at(0).radius, toolkit::CornerRadius{});
    // The side inset is a share of the corner radius, so with radius 0 the sheen starts exactly on
    // the left edge of the body.
    EXPECT_FLOAT_EQ(only<MeshShape>(shapes).at(0).mesh.vertices[0].pos.x, 10.0f);
}

TEST(ControlSurface, SheenRowsLieOnePhysicalPixelApart) {
    struct Case {
        float ppp;
        std::vector<float> rows;
    };
    // The outer rows lie p and 2p from the edges, where p is one physical pixel in points. At
    // scale 2, p is 0.5, which gives 20 + 0.5 and 20 + 1 at the top and 48 − 1 and 48 − 0.5 at the
    // bottom. The middle row stays at 34 at either scale.
    const Case cases[] = {
        {2.0f, {20.5f, 21.0f, 34.0f, 47.0f, 47.5f}},
        {0.25f, {22.0f, 24.0f, 34.0f, 44.0f, 46.0f}},  // the scale counts as at least 0.5, so p is 2
    };
    for (const Case& c : cases) {
        const auto meshes = only<MeshShape>(surface(kBody, 3, kSurfaceFill, std::nullopt, {}, false, c.ppp));
        EXPECT_EQ(sheen_rows(meshes.at(0).mesh), c.rows) << c.ppp;
    }
}

TEST(ControlSurface, PressedWeakensTheSheen) {
    const auto meshes = only<MeshShape>(surface(kBody, 3, kSurfaceFill, std::nullopt, {}, true));
    // Indices 1, 5, 13 and 17 are the second vertex of rows 0, 1, 3 and 4. Pressing removes the
    // white rows altogether and lowers the black ones from 14 and 37 to 4 and 8.
    const auto& v = meshes.at(0).mesh.vertices;
    EXPECT_EQ(v[1].color, Color32::transparent());
    EXPECT_EQ(v[5].color, Color32::transparent());
    EXPECT_EQ(v[13].color, (Color32{0, 0, 0, 4}));
    EXPECT_EQ(v[17].color, (Color32{0, 0, 0, 8}));
}

TEST(ControlSurface, NoSheenForSmallBodiesTransparentFillsOrKinds2And3) {
    struct Case {
        Rect rect;
        Color32 fill;
        uint8_t kind;
        size_t rects;
    };
    // Either side being 9.9 is enough to lose the sheen, while fill and outline are still drawn. A
    // transparent fill loses both its own rect and the sheen, which leaves the outline alone.
    const Case cases[] = {
        {{{0, 0}, {100, 9.9f}}, kSurfaceFill, 0, 2},  // fill and outline only
        {{{0, 0}, {9.9f, 30}}, kSurfaceFill, 0, 2},
        {kBody, Color32::transparent(), 0, 1},  // outline only
        {kBody, kSurfaceFill, 2, 2},
        {kBody, kSurfaceFill, 3, 2},
    };
    for (const Case& c : cases) {
        ControlSurfaceState state;
        state.kind = c.kind;
        const auto shapes = surface(c.rect, 3, c.fill, kStroke, state);
        EXPECT_EQ(only<RectShape>(shapes).size(), c.rects) << int(c.kind);
        EXPECT_TRUE(only<MeshShape>(shapes).empty()) << int(c.kind);
    }
    // Kind 4 keeps its sheen, so the exclusion must name kinds 2 and 3 and cannot be written as "2
    // and above".
    ControlSurfaceState select;
    select.kind = 4;
    EXPECT_EQ(only<MeshShape>(surface(kBody, 3, kSurfaceFill, kStroke, select)).size(), 1u);
}

TEST(ControlSurface, EmptyOrNonFiniteRectsDrawNothing) {
    // In order: no width, no height, a NaN edge and an infinite edge. Not even the outline may be
    // drawn for these.
    for (const Rect& rect : {Rect{{10, 10}, {10, 40}}, Rect{{10, 40}, {50, 40}}, Rect{{kNaN, 10}, {50, 40}},
                             Rect{{10, 10}, {std::numeric_limits<float>::infinity(), 40}}}) {
        EXPECT_TRUE(surface(rect, 3, kSurfaceFill, kStroke).empty());
    }
}

TEST(ControlSurface, TheSunkenLookIsTheSunkenTrack) {
    ControlSurfaceState state;
    state.sunken = 1;
    state.selected = 1;
    state.sunken_colour = hex("#94A3FF");
    const auto via_surface = surface(kBody, 3, kSurfaceFill, kStroke, state, true);
    // The direct call is given neither the radius nor the stroke. Equal shape counts therefore
    // also show that the sunken path adds no outline of its own, although a stroke was passed to
    // surface().
    const auto direct = painted([](const Painter& p) { paint_sunken_track({kSurfaceFill, hex("#94A3FF"), 1}, p, kBody, true); });
    ASSERT_EQ(via_surface.size(), direct.size());
    EXPECT_EQ(only<MeshShape>(via_surface).at(0).mesh, only<MeshShape>(direct).at(0).mesh);
    // Three lines belong to mode 1, so this also shows that the selected flag arrives as the
    // track's mode.
    EXPECT_EQ(only<toolkit::SegmentShape>(via_surface).size(), 3u);  // dark line, glow, lit line
}

}  // namespace
}  // namespace veltrane::ui_kit
