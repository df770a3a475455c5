// Set-up, row walk, sampler and the mesh rasteriser run once per triangle, row or pixel of every frame:
// none may allocate.

#include <gtest/gtest.h>

#include <vector>

#include "raster/mesh/rasterize_mesh.h"
#include "raster/mesh/span_coverage.h"
#include "raster/mesh/triangle_setup.h"
#include "base/test_support/allocation_counter.h"
#include "raster/tests/interface_shapes.h"
#include "raster/tests/raster_test_support.h"
#include "raster/mesh/sample_texture.h"

namespace veltrane::raster {
namespace {

// Runs the stages by hand in the order they feed each other: the set-up gives edge functions and
// r, these give the uv plane, and the row walk hands uv starts to the sampler. The texture is
// filled before the counter exists, because its pixel storage allocates.
TEST(TriangleSetupAndSampler, DoNotAllocate) {
    CachedTexture texture;
    texture.pixels = {1, 2, 3, 4, 5, 6};
    texture.width = 3;
    texture.height = 2;
    texture.width_f = 3.0f;
    texture.height_f = 2.0f;
    texture.max_x = 2;
    texture.max_y = 1;
    texture.options = {1, 0, 2, 0};
    const std::array<Vec2, 3> positions{{{0.3f, 0.1f}, {40.7f, 3.0f}, {12.0f, 30.5f}}};
    // Both coordinates climb to 1.5 at a corner, so the sampler is also called with uv beyond 1.
    const std::array<Lanes, 3> uvs{{{0, 0, 0, 0}, {1.5f, 0, 0, 0}, {0, 1.5f, 0, 0}}};

    const test_support::AllocationCounter counter;
    Pixel sum = 0;
    // Set-up is counted too, since the list is evaluated after the counter has been created.
    for (const auto& setup : {setup_triangle<EdgePrecision::Fine>(positions, {0, 0, 64, 64}),
                              setup_triangle<EdgePrecision::Coarse>(positions, {0, 0, 64, 64})}) {
        ASSERT_TRUE(setup);
        const std::array<AttributePlane, 1> planes{setup_planes(setup->edges.functions, uvs, setup->r)};
        walk_rows(*setup, planes, [&](std::int64_t, std::int64_t x_begin, std::int64_t x_end, const auto& starts) {
            // Copied because it is advanced pixel by pixel; x_end is exclusive, and only lanes 0
            // and 1 carry uv.
            Lanes uv = starts[0];
            for (std::int64_t x = x_begin; x < x_end; ++x) {
                sum += sample_texture(texture, uv[0], uv[1]);
                uv[0] += planes[0].x_step[0];
                uv[1] += planes[0].x_step[1];
            }
        });
    }
    EXPECT_EQ(counter.allocations(), 0u);
    // A non-zero sum proves that pixels were really sampled; with no rows walked, a count of zero
    // allocations would mean nothing.
    EXPECT_NE(sum, 0u);
}

TEST(RasterizeMesh, DoesNotAllocate) {
    TextureCache textures = testing::white_cache();
    textures.insert(testing::image_id, testing::glyph_atlas(8));
    testing::MeshBuilder shapes;
    testing::rounded_rect(shapes, 2.3f, 3.0f, 60.0f, 30.5f, 6.0f, {40, 90, 200, 230});
    testing::gradient(shapes, 0.0f, 32.0f, 64.0f, 64.0f);
    shapes.rect(4, 4, 20, 20, {255, 255, 255, 255});
    testing::MeshBuilder glyphs(testing::image_id);
    glyphs.rect(4, 40, 12, 48, {20, 20, 20, 255}, true, 0, 0, 1.0f / 3, 1)
        .rect(20, 40, 30, 52, {20, 20, 20, 255}, false, 0, 0, 1, 1);
    std::vector<Pixel> pixels(64 * 64, 0xff808080u);
    SurfaceBuffer target = new_surface_buffer(pixels, 64, 64);
    const ClipRect clip{{0.5f, 0.5f}, {63.5f, 63.5f}};

    // This returns a vector, so it has to run before the counter starts, as do the cache, mesh and
    // pixel buffer set-ups above.
    const std::vector<SimdLevel> levels = testing::levels_under_test("RasterizeMesh.DoesNotAllocate");
    const test_support::AllocationCounter counter;
    for (SimdLevel level : levels) {
        for (EdgePrecision precision : {EdgePrecision::Fine, EdgePrecision::Coarse}) {
            rasterize_mesh(precision, level, textures, target, clip, shapes.mesh, 0.25f, 0.0f);
            rasterize_mesh(precision, level, textures, target, clip, glyphs.mesh, 0.0f, 0.0f);
        }
    }
    EXPECT_EQ(counter.allocations(), 0u);
}

}  // namespace
}  // namespace veltrane::raster
