/*
 * Checks the shortcut that draws two triangles forming an axis-aligned box as one rectangle,
 * following the steps such a draw goes through. is_rect_pair decides whether two triangles make up
 * the box, covered_pixels finds the pixels whose centres lie in both box and clip, rect_mapping
 * gives the texture coordinates at the first of them, and one_to_one_rows tells when texels can be
 * copied instead of sampled. The drawing test uses an image whose texels encode their own
 * position, so a wrong offset shows up as a wrong colour.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "raster/mesh/rect_fills.h"
#include "raster/mesh/rect_pair.h"
#include "raster/tests/mesh_test_support.h"
#include "raster/tests/raster_test_support.h"

namespace veltrane::raster {
namespace {

constexpr Pixel white = 0xffffffffu;
constexpr float rect_nan = std::numeric_limits<float>::quiet_NaN();

// Corners of the box (2, 3)–(12, 8) with texture coordinates 0 … 1.
RectVertex corner(int number, Pixel colour = white) {
    // Bit 0 of the number picks the right side and bit 1 the bottom, so corner 2 is at (2, 8) with
    // texture coordinates (0, 1). The box's diagonals are therefore 0-3 and 1-2.
    const bool right = number & 1;
    const bool bottom = number & 2;
    return {{right ? 12.0f : 2.0f, bottom ? 8.0f : 3.0f}, {right ? 1.0f : 0.0f, bottom ? 1.0f : 0.0f}, colour};
}

TEST(IsRectPair, AcceptsTwoTrianglesTilingTheBox) {
    const Bounds box{2, 3, 12, 8};
    // Changes a copy and returns it, so a case can spoil one field while everything else still
    // matches the box.
    const auto with = [](RectVertex v, auto change) {
        change(v);
        return v;
    };
    // Accepted pairs share a diagonal and have their third corners on opposite sides of it.
    // Corners 0, 1, 3 with 1, 3, 2 share the right edge instead: they overlap there and leave the
    // area beside the left edge uncovered.
    const struct {
        const char* what;
        std::array<RectVertex, 3> first;
        std::array<RectVertex, 3> second;
        bool accepted;
    } cases[] = {
        {"split along 0-3", {corner(0), corner(1), corner(3)}, {corner(0), corner(3), corner(2)}, true},
        {"split along 1-2", {corner(0), corner(1), corner(2)}, {corner(1), corner(3), corner(2)}, true},
        {"any vertex order", {corner(3), corner(0), corner(1)}, {corner(2), corner(3), corner(0)}, true},
        {"either winding", {corner(0), corner(3), corner(1)}, {corner(0), corner(2), corner(3)}, true},
        {"second shares an edge, not the diagonal",
         {corner(0), corner(1), corner(3)},
         {corner(1), corner(3), corner(2)},
         false},
        {"same three corners twice", {corner(0), corner(1), corner(3)}, {corner(3), corner(0), corner(1)}, false},
        {"a vertex of another colour",
         {corner(0), corner(1), corner(3)},
         {corner(0), corner(3), corner(2, 0xff0000ffu)},
         false},
        {"u decreasing left to right",
         {with(corner(0), [](auto& v) { v.uv.x = 1; }), with(corner(1), [](auto& v) { v.uv.x = 0; }),
          with(corner(3), [](auto& v) { v.uv.x = 0; })},
         {with(corner(0), [](auto& v) { v.uv.x = 1; }), with(corner(3), [](auto& v) { v.uv.x = 0; }),
          with(corner(2), [](auto& v) { v.uv.x = 1; })},
         false},
        {"a corner 1/256 off",
         {corner(0), corner(1), corner(3)},
         {corner(0), corner(3), with(corner(2), [](auto& v) { v.pos.x += 1.0f / 256; })},
         false},
        {"a NaN coordinate in the second",
         {corner(0), corner(1), corner(3)},
         {corner(0), corner(3), with(corner(2), [](auto& v) { v.pos.y = rect_nan; })},
         false},
        {"v of the second outside the first's range",
         {corner(0), corner(1), corner(3)},
         {corner(0), corner(3), with(corner(2), [](auto& v) { v.uv.y = 2; })},
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_rect_pair(box, c.first, c.second), c.accepted) << c.what;
}

// Texture coordinates run from 0 to 1 across the box, so the texels per pixel are the texture size
// divided by the box size: 100 texels over 100 px give exactly one, over 100.5 px slightly less.
TriangleRecord rect_record(float x0, float y0, float x1, float y1, PixelRect clip) {
    TriangleRecord record;
    record.clip_px = clip;
    record.bounds = {x0, y0, x1, y1};
    record.positions = {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}};
    record.uvs = {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}};
    record.flat_colour = white;
    return record;
}

// A 100 × 50 image whose texels name their column and row.
CachedTexture named_texels() {
    std::vector<Pixel> texels;
    for (std::uint32_t y = 0; y < 50; ++y) {
        // Columns and rows stay below 100, so both fit into a byte unchanged.
        for (std::uint32_t x = 0; x < 100; ++x) texels.push_back(pixel_from_bytes(x, y, 7, 255));
    }
    return testing::texture_of(100, 50, texels, {1, 1, 0, 0});
}

TEST(AxisAlignedRect, CopiesTexelForTexelWhenTheMappingIsOneToOne) {
    const CachedTexture texture = named_texels();
    const PixelRect target{0, 0, 128, 80};
    const struct {
        const char* what;
        float x0, x1;
        PixelRect clip;
        // Empty where one_to_one_rows must decline and leave the box to sampling.
        std::optional<std::uint64_t> first_texel_column;
        // A column counts when its centre lies right of the left edge and not beyond the right
        // edge. For a box from 10.7 to 110.7, centre 10.5 is out and 110.5 is in, which gives 11
        // up to, but not including, 111. A right edge of exactly 110.5 still takes in column 110.
        std::uint64_t first_column, end_column;
    } cases[] = {
        {"whole-pixel corners", 10, 110, target, 0, 10, 110},
        {"shifted right by 0.3 px: sampled", 10.3f, 110.3f, target, std::nullopt, 10, 110},
        {"shifted right by 0.7 px: sampled", 10.7f, 110.7f, target, std::nullopt, 11, 111},
        {"100.5 px wide: sampled", 10, 110.5f, target, std::nullopt, 10, 111},
        {"clip cuts off 40 columns", 10, 110, PixelRect{50, 0, 128, 80}, 40, 50, 110},
    };
    for (const auto& c : cases) {
        const TriangleRecord record = rect_record(c.x0, 20, c.x1, 70, c.clip);
        const std::optional<PixelRect> covered = covered_pixels(record.bounds, record.clip_px);
        ASSERT_TRUE(covered) << c.what;
        EXPECT_EQ(covered->x0, c.first_column) << c.what;
        EXPECT_EQ(covered->x1, c.end_column) << c.what;
        EXPECT_EQ(covered->y0, 20u) << c.what;
        EXPECT_EQ(covered->y1, 70u) << c.what;
        const auto rows = one_to_one_rows(rect_mapping(record, *covered), record, *covered, texture);
        // This has to stop the test on a mismatch, because the checks below dereference both
        // optionals.
        ASSERT_EQ(rows.has_value(), c.first_texel_column.has_value()) << c.what;
        if (!rows) continue;
        EXPECT_EQ(rows->tx, *c.first_texel_column) << c.what;
        EXPECT_EQ(rows->ty, 0u) << c.what;

        // Drawn, at every level: the texels land unchanged (white tint, opaque texels).
        for (SimdLevel level : testing::levels_under_test("AxisAlignedRect")) {
            // A fresh buffer for each level, filled with a background value, so that one level's
            // output cannot pass for another's and stray writes stay visible.
            std::vector<Pixel> pixels(128 * 80, 0x11223344u);
            SurfaceBuffer surface = new_surface_buffer(pixels, 128, 80);
            // The level is a runtime value but SpanOps takes it as a template argument, so each
            // level needs its own instantiation.
            if (level == SimdLevel::avx2) {
                fill_axis_aligned_rect<SpanOps<SimdLevel::avx2>>(surface, texture, record);
            } else if (level == SimdLevel::sse41) {
                fill_axis_aligned_rect<SpanOps<SimdLevel::sse41>>(surface, texture, record);
            } else {
                fill_axis_aligned_rect<SpanOps<SimdLevel::sse2>>(surface, texture, record);
            }
            for (std::uint64_t y = covered->y0; y < covered->y1; ++y) {
                for (std::uint64_t x = covered->x0; x < covered->x1; ++x) {
                    // The box starts at row 20 and the image has 100 texels per row. With the clip
                    // starting at column 50, pixel (50, 20) must hold texel 40 of row 0.
                    ASSERT_EQ(pixels[y * 128 + x], texture.pixels[(y - 20) * 100 + (x - covered->x0 + rows->tx)])
                        << c.what << " at " << x << ", " << y;
                }
            }
            // The neighbours on both sides of the first covered row must keep the background. The
            // drawn cases cover columns within 10 to 109, so both indices stay inside that row of
            // 128.
            EXPECT_EQ(pixels[20 * 128 + covered->x0 - 1], 0x11223344u) << c.what;
            EXPECT_EQ(pixels[20 * 128 + covered->x1], 0x11223344u) << c.what;
        }
    }
}

// The first sample lies at the first covered pixel's centre, wherever the box edge falls inside that pixel:
// with a texel per pixel, its texel coordinate is that centre's distance from the box edge.
TEST(AxisAlignedRect, SamplesAtTheCentreOfEachCoveredPixel) {
    const CachedTexture texture = named_texels();
    const PixelRect target{0, 0, 128, 80};
    const struct {
        const char* what;
        float x0, y0;
        PixelRect clip;
        float first_x, first_y;  // in texels
    } cases[] = {
        {"whole-pixel corners", 10, 20, target, 0.5f, 0.5f},
        {"left edge 0.3 px into column 10", 10.3f, 20, target, 0.2f, 0.5f},
        {"left edge 0.7 px into column 10: starts at 11", 10.7f, 20, target, 0.8f, 0.5f},
        {"top edge 0.25 px into row 20", 10, 20.25f, target, 0.5f, 0.25f},
        {"top edge on row 20's centre: starts at 21", 10, 20.5f, target, 0.5f, 1.0f},
        {"clip cuts off 40 columns", 10.3f, 20, PixelRect{50, 0, 128, 80}, 40.2f, 0.5f},
    };
    for (const auto& c : cases) {
        // The box has the image's size of 100 × 50, which keeps the scale at one texel per pixel
        // wherever its corner lies.
        const TriangleRecord record = rect_record(c.x0, c.y0, c.x0 + 100, c.y0 + 50, c.clip);
        const std::optional<PixelRect> covered = covered_pixels(record.bounds, record.clip_px);
        ASSERT_TRUE(covered) << c.what;
        const RectMapping mapping = rect_mapping(record, *covered);
        // Multiplying by the texture size turns the 0 to 1 coordinate into texels. With the left
        // edge at 10.3 and the clip at column 50, the first centre is 50.5, hence 40.2. The
        // tolerance absorbs float rounding of the box edges.
        EXPECT_NEAR(mapping.u_start * texture.width_f, c.first_x, 1e-4f) << c.what;
        EXPECT_NEAR(mapping.v_start * texture.height_f, c.first_y, 1e-4f) << c.what;
        // The step depends on the box and texture sizes alone, so neither a shifted edge nor the
        // clip may alter it.
        EXPECT_NEAR(mapping.du * texture.width_f, 1.0f, 1e-6f) << c.what;
        EXPECT_NEAR(mapping.dv * texture.height_f, 1.0f, 1e-6f) << c.what;
    }
}

TEST(CoveredPixels, NothingForANonFiniteBox) {
    const PixelRect clip{0, 0, 64, 64};
    EXPECT_FALSE(covered_pixels({rect_nan, 0, 10, 10}, clip));
    EXPECT_FALSE(covered_pixels({0, 0, std::numeric_limits<float>::infinity(), 10}, clip));
    // This box is finite but lies between the centres 10.5 and 11.5, so it covers no column.
    EXPECT_FALSE(covered_pixels({10.6f, 0, 10.9f, 5}, clip));
    // The centre test is exact: an edge a hair below a centre still takes that centre.
    const auto covered = covered_pixels({std::nextafter(0.5f, 0.0f), 0, 10, 10}, clip);
    ASSERT_TRUE(covered);
    // The edge is 0.5 - 2^-25. Adding 0.5 to it in float rounds up to 1, so a column found that
    // way would be 1 and pixel 0 would be lost.
    EXPECT_EQ(covered->x0, 0u);
}

}  // namespace
}  // namespace veltrane::raster
