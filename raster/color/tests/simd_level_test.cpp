/*
 * Checks how a SIMD level is chosen from processor features, and how a renderer takes its level
 * on. The choice is tested as a pure function of two flags, so every combination runs on any
 * machine, while the renderer tests depend on the level detected where they run.
 */
#include "raster/color/simd_level.h"

#include <gtest/gtest.h>

#include "raster/renderer/raster_renderer.h"
#include "base/tests/expect_check_failure.h"

namespace veltrane::raster {
namespace {

TEST(SimdLevel, ChoiceFromProcessorFeatures) {
    const struct {
        bool sse41, avx2;
        SimdLevel expected;
    } cases[] = {
        {false, false, SimdLevel::sse2},
        {false, true, SimdLevel::sse2},  // AVX2 is only used on top of SSE4.1
        {true, false, SimdLevel::sse41},
        {true, true, SimdLevel::avx2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(choose_simd_level(c.sse41, c.avx2), c.expected) << "sse4.1 " << c.sse41 << ", avx2 " << c.avx2;
    }
}

TEST(SimdLevel, RendererStartsEmptyAtTheProcessorsLevel) {
    const RasterRenderer renderer = new_raster_renderer(true);
    // Compared with fresh detection, not a fixed level, so the test holds on any processor.
    EXPECT_EQ(renderer.simd_level, detect_simd_level());
    EXPECT_TRUE(renderer.swap_red_blue);
    EXPECT_EQ(renderer.canvas.width(), 0u);
    EXPECT_EQ(renderer.canvas.height(), 0u);
    EXPECT_EQ(renderer.canvas.pixel_count(), 0u);
    EXPECT_EQ(renderer.tiles.tiles_x, 0u);
    EXPECT_TRUE(renderer.tiles.flags.empty());
    EXPECT_EQ(renderer.textures.size(), 0u);
    EXPECT_EQ(renderer.meshes.size(), 0u);
    EXPECT_EQ(renderer.texture_generation, 0u);
    EXPECT_EQ(renderer.new_layers, 0u);
    EXPECT_FALSE(renderer.size_changed);
    std::printf("[ levels   ] this processor runs %s\n", std::string(simd_level_name(renderer.simd_level)).c_str());
}

TEST(SimdLevel, RendererAtALevelTheProcessorLacksIsRefused) {
    // A refusal needs a level above the detected one; avx2 is the highest in the table above, so a
    // processor with it leaves nothing to refuse.
    if (detect_simd_level() == SimdLevel::avx2) GTEST_SKIP() << "this processor has every level";
    EXPECT_CHECK_FAILURE(new_raster_renderer_at_level(false, SimdLevel::avx2), "assertion failed: level <= detect_simd_level");
}

}  // namespace
}  // namespace veltrane::raster
