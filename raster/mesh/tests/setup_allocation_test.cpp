// Set-up, row walk and sampler run once per triangle, row or pixel of every frame: none may allocate.

#include <gtest/gtest.h>

#include <vector>

#include "raster/mesh/span_coverage.h"
#include "raster/mesh/triangle_setup.h"
#include "raster/tests/allocation_counter.h"
#include "raster/texture/sample_texture.h"

namespace veltrane::raster {
namespace {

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
    const std::array<Lanes, 3> uvs{{{0, 0, 0, 0}, {1.5f, 0, 0, 0}, {0, 1.5f, 0, 0}}};

    const long before = testing::allocation_count();
    Pixel sum = 0;
    for (const auto& setup : {setup_triangle<EdgePrecision::Fine>(positions, {0, 0, 64, 64}),
                              setup_triangle<EdgePrecision::Coarse>(positions, {0, 0, 64, 64})}) {
        ASSERT_TRUE(setup);
        const std::array<AttributePlane, 1> planes{setup_planes(setup->edges.functions, uvs, setup->r)};
        walk_rows(*setup, planes, [&](std::int64_t, std::int64_t x_begin, std::int64_t x_end, const auto& starts) {
            Lanes uv = starts[0];
            for (std::int64_t x = x_begin; x < x_end; ++x) {
                sum += sample_texture(texture, uv[0], uv[1]);
                uv[0] += planes[0].x_step[0];
                uv[1] += planes[0].x_step[1];
            }
        });
    }
    EXPECT_EQ(testing::allocation_count(), before);
    EXPECT_NE(sum, 0u);
}

}  // namespace
}  // namespace veltrane::raster
