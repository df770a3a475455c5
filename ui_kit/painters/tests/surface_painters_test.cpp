/*
 * Covers the shared surface painters: the gradient rounded rect, the corner inset that shapes its
 * sides, the drop shadow and the one-line inner highlight. Each painter runs against a recording
 * painter, and the tests then inspect the meshes, rects, shadows or line segments it left behind.
 * The gradient mesh is a stack of rows with a left and a right vertex each, so row counts, colours
 * and widths can be read from vertex indices. Much of the rest pins the limits at which a painter
 * draws nothing.
 */
#include "ui_kit/painters/surface_painters.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "base/test_support/non_finite.h"
#include "ui_kit/tests/hex_colour.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane::ui_kit {
namespace {

using testing::hex;
using testing::only;
using testing::painted;
using toolkit::Color32;
using toolkit::CornerRadius;
using toolkit::MeshShape;
using toolkit::Painter;
using toolkit::Rect;

using veltrane::test_support::kNaN;
// Pure white to pure black, so the first and last vertex colours show directly which end of the
// gradient they belong to.
const GradientColours kLightToDark{hex("#FFFFFF"), hex("#000000")};

Rect at(float x, float y, float w, float h) { return Rect::from_min_size({x, y}, {w, h}); }

std::vector<float> row_ys(const toolkit::Mesh& mesh) {
    std::vector<float> ys;
    // Two vertices to a row at the same height, so the left one of each pair is enough.
    for (size_t i = 0; i < mesh.vertices.size(); i += 2) ys.push_back(mesh.vertices[i].pos.y);
    return ys;
}

TEST(GradientRect, RowCountsFollowTheCornersAndTheHeight) {
    struct Case {
        Rect rect;
        CornerRadius radius;
        size_t rows;
    };
    // A rounded end takes 9 rows and a square end 1, with up to 31 rows between them. The square
    // case is 1 + 31 + 1 = 33. In the pill the two arcs use up the whole height and share their
    // middle row, so 9 + 9 − 1 = 17.
    const Case cases[] = {
        {at(10, 10, 100, 100), CornerRadius::same(10), 49},  // 9 + 31 + 9, the most there can be
        {at(10, 10, 100, 40), {}, 33},                       // square: top, 31 middle rows, bottom
        {at(10, 10, 100, 1), {}, 2},                         // 1 point high: top and bottom only
        {at(10, 10, 40, 20), CornerRadius::same(255), 17},   // a pill: two arcs meeting in the middle
        {at(10, 10, 100, 40), {6, 0, 0, 0}, 9 + 31 + 1},     // one rounded corner rounds the top
    };
    for (const Case& c : cases) {
        const auto meshes = only<MeshShape>(
            painted([&](const Painter& p) { paint_gradient_rounded_rect(p, c.rect, c.radius, kLightToDark); }));
        ASSERT_EQ(meshes.size(), 1u);
        const toolkit::Mesh& mesh = meshes[0].mesh;
        EXPECT_EQ(mesh.vertices.size(), 2 * c.rows) << c.rect.height();
        // Each pair of neighbouring rows is joined by one quad of two triangles, so 49 rows need
        // 48 × 6 = 288 indices.
        EXPECT_EQ(mesh.indices.size(), 6 * (c.rows - 1));
        EXPECT_EQ(mesh.texture_id, toolkit::kFontTexture);
        const auto ys = row_ys(mesh);
        // Rows may share a height but must not go back up, which would fold the mesh over itself.
        EXPECT_TRUE(std::is_sorted(ys.begin(), ys.end()));
        // The first and last rows must sit exactly on the edges, whatever the corner shape, and
        // carry the unmixed end colours checked below.
        EXPECT_FLOAT_EQ(ys.front(), c.rect.min.y);
        EXPECT_FLOAT_EQ(ys.back(), c.rect.max.y);
        EXPECT_EQ(mesh.vertices.front().color, hex("#FFFFFF"));
        EXPECT_EQ(mesh.vertices.back().color, hex("#000000"));
        // All vertices share one texture coordinate, so the gradient comes from the vertex colours
        // alone.
        for (const auto& v : mesh.vertices) EXPECT_EQ(v.uv, toolkit::kWhiteUv);
    }
}

TEST(GradientRect, ColoursEaseBySmoothstepAndRadiiAreLimitedToHalfTheShortSide) {
    const auto meshes = only<MeshShape>(painted([](const Painter& p) {
        // 255 is cut to half the short side, 20 / 2 = 10. The flat top of the pill therefore runs
        // from x = 10 to 40 − 10 = 30.
        paint_gradient_rounded_rect(p, at(0, 0, 40, 20), CornerRadius::same(255), {hex("#000000"), hex("#C8C8C8")});
    }));
    const toolkit::Mesh& mesh = meshes.at(0).mesh;
    // The pill's first row is its flat top between the two half circles; its middle row spans the width.
    EXPECT_FLOAT_EQ(mesh.vertices[0].pos.x, 10.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].pos.x, 30.0f);
    // Row 8 is the middle of the 17 rows, counted from 0, and two vertices to a row put its left
    // vertex at index 16.
    const size_t middle = 2 * 8;
    EXPECT_FLOAT_EQ(mesh.vertices[middle].pos.y, 10.0f);
    EXPECT_NEAR(mesh.vertices[middle].pos.x, 0.0f, 1e-4f);
    EXPECT_NEAR(mesh.vertices[middle + 1].pos.x, 40.0f, 1e-4f);
    EXPECT_EQ(mesh.vertices[middle].color, hex("#646464"));  // smoothstep(0.5) = 0.5 of 200
}

TEST(GradientRect, TinyRectsPaintNothingAndEqualColoursPaintOnePlainRect) {
    // Half a point in either direction is too small to paint, while the row-count test above still
    // gets a mesh for a rect 1 point high.
    EXPECT_TRUE(painted([](const Painter& p) { paint_gradient_rounded_rect(p, at(0, 0, 0.5f, 40), {}, kLightToDark); }).empty());
    EXPECT_TRUE(painted([](const Painter& p) { paint_gradient_rounded_rect(p, at(0, 0, 40, 0.5f), {}, kLightToDark); }).empty());
    EXPECT_TRUE(painted([](const Painter& p) { paint_gradient_rounded_rect(p, at(kNaN, 0, 40, 40), {}, kLightToDark); }).empty());
    const auto flat = painted([](const Painter& p) {
        paint_gradient_rounded_rect(p, at(0, 0, 40, 40), CornerRadius::same(4), {hex("#336699"), hex("#336699")});
    });
    const auto rects = only<toolkit::RectShape>(flat);
    // The count of all shapes is checked beside the count of rects, so a gradient mesh drawn along
    // with the plain rect would fail here.
    ASSERT_EQ(flat.size(), 1u);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].fill, hex("#336699"));
    EXPECT_EQ(rects[0].radius, CornerRadius::same(4));
    EXPECT_TRUE(rects[0].stroke.is_empty());
}

TEST(CornerInset, IsTheCircleInsideEachCorner) {
    // The first distance goes with the first radius and the second distance with the second. Right
    // on the edge (distance 0) the inset is the whole radius, and from one radius inwards it is 0.
    EXPECT_FLOAT_EQ(corner_inset(0.0f, 50.0f, 10.0f, 0.0f), 10.0f);
    EXPECT_FLOAT_EQ(corner_inset(10.0f, 50.0f, 10.0f, 0.0f), 0.0f);
    // At distance d the inset is r − √(r² − (r − d)²). Here r = 10 and d = 2, so r − d = 8 and the
    // result is 4.
    EXPECT_NEAR(corner_inset(2.0f, 50.0f, 10.0f, 0.0f), 10.0f - 6.0f, 1e-5f);  // √(100 − 64) = 6
    // The same corner measured from the opposite edge gives the same 4.
    EXPECT_NEAR(corner_inset(50.0f, 2.0f, 0.0f, 10.0f), 4.0f, 1e-5f);
    EXPECT_FLOAT_EQ(corner_inset(0.0f, 0.0f, 0.2f, 0.1f), 0.0f);  // radii of 0.2 or less are square
    EXPECT_FLOAT_EQ(corner_inset(0.0f, 0.0f, 4.0f, 10.0f), 10.0f);  // the larger of the two
    // A NaN distance must not spread into the result: the other corner still gives its full 10.
    EXPECT_FLOAT_EQ(corner_inset(kNaN, 0.0f, 4.0f, 10.0f), 10.0f);
}

TEST(PaintShadow, DrawsTheToolkitShadowOnlyWhenThereIsSomethingToSee) {
    // Offset (0, 6), blur 12 and spread 2, in a half-clear black.
    const toolkit::Shadow shadow{0, 6, 12, 2, Color32{0, 0, 0, 90}};
    // A side of 1 point is still too small for a shadow, in either direction.
    EXPECT_TRUE(painted([&](const Painter& p) { paint_shadow(p, at(0, 0, 1, 40), {}, shadow); }).empty());
    EXPECT_TRUE(painted([&](const Painter& p) { paint_shadow(p, at(0, 0, 40, 1), {}, shadow); }).empty());
    EXPECT_TRUE(painted([&](const Painter& p) {
                    paint_shadow(p, at(0, 0, 40, 40), {}, {0, 6, 12, 2, Color32::transparent()});
                }).empty());
    const auto shadows =
        only<toolkit::ShadowShape>(painted([&](const Painter& p) { paint_shadow(p, at(10, 20, 40, 30), CornerRadius::same(254), shadow); }));
    ASSERT_EQ(shadows.size(), 1u);
    // x runs from 10 − 2 to 50 + 2. y first moves down by 6, from 20–50 to 26–56, and then grows
    // by 2 at each end to 24–58.
    EXPECT_EQ(shadows[0].rect, (Rect{{8, 24}, {52, 58}}));  // moved by the offset, grown by the spread
    // The spread widens the corners as well: 254 + 2 = 256 does not fit a uint8_t and must stop at
    // 255, since wrapping round would give 0 and square corners.
    EXPECT_EQ(shadows[0].radius, CornerRadius::same(255));
    EXPECT_EQ(shadows[0].blur, 12.0f);
}

TEST(InnerHighlight, WidthLimitsAndTheAlphaOfTheLine) {
    struct Case {
        float width;
        float height;
        uint8_t inset;
        Color32 colour;
        std::optional<float> length;  // none: nothing drawn
    };
    const Color32 white = hex("#FFFFFF");
    // The length is the width less both insets, and a line must be longer than 2 to be drawn: 18 −
    // 16 = 2 gives nothing, 19 − 16 = 3 gives a line. An inset of 1 counts as 2, so 40 − 4 = 36.
    const Case cases[] = {
        {4.0f, 20.0f, 0, white, std::nullopt},   {4.1f, 20.0f, 0, white, 0.1f},
        {18.0f, 20.0f, 8, white, std::nullopt},  {19.0f, 20.0f, 8, white, 3.0f},
        {40.0f, 3.0f, 0, white, std::nullopt},   {40.0f, 20.0f, 0, Color32::transparent(), std::nullopt},
        {40.0f, 20.0f, 1, white, 36.0f},  // insets below 2 count as 2
    };
    for (const Case& c : cases) {
        const auto lines = only<toolkit::SegmentShape>(painted([&](const Painter& p) {
            paint_inner_highlight(p, at(10, 10, c.width, c.height), c.inset, c.inset, c.colour);
        }));
        if (!c.length) {
            EXPECT_TRUE(lines.empty()) << c.width;
            continue;
        }
        // The 4.1 wide case works out to 4.1 − 4 = 0.1. It has a length in the table but still
        // draws nothing.
        if (*c.length < 2.0f) {
            EXPECT_TRUE(lines.empty()) << c.width;  // 2 points or less of line
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.width;
        EXPECT_NEAR(lines[0].b.x - lines[0].a.x, *c.length, 1e-4f);
        // One point below the rect's top edge at 10.
        EXPECT_FLOAT_EQ(lines[0].a.y, 11.0f);
        EXPECT_EQ(lines[0].stroke.width, 1.0f);
    }
    // 40 × 20 with no inset is large enough for a line; at(0) throws if the painter leaves it out.
    const auto alpha_of = [](Color32 colour) {
        const auto lines = only<toolkit::SegmentShape>(
            painted([&](const Painter& p) { paint_inner_highlight(p, at(0, 0, 40, 20), 0, 0, colour); }));
        return lines.at(0).stroke.color;
    };
    // 1 × 0.55 rounds up to 1, so the faintest visible colour still draws something.
    EXPECT_EQ(alpha_of(Color32{1, 1, 1, 1}).a, 1);  // not 0
    // The colour is premultiplied in linear light, so the channels become 196 and not 140 like the
    // alpha.
    EXPECT_EQ(alpha_of(white), (Color32{196, 196, 196, 140}));  // round(255 × 0.55), Python's sRGB curve
    // 128 × 0.55 = 70.4, rounded to 70.
    EXPECT_EQ(alpha_of(Color32{64, 64, 64, 128}).a, 70);
}

}  // namespace
}  // namespace veltrane::ui_kit
