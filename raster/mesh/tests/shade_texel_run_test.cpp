// The shaded-texel runs of every level against the per-pixel formula, for every run length around the
// vector widths: the colour of pixel j is the start plus j sequential f32 additions of the step, the
// source is div255(unit_to_byte(colour) × texel) per byte, stored or blended. Guard pixels around the run
// must stay.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "raster/color/unit_to_byte.h"
#include "raster/mesh/span_ops.h"
#include "raster/tests/raster_test_support.h"

namespace veltrane::raster {
namespace {

using testing::levels_under_test;
using testing::PixelSource;
using testing::reference_over;
using testing::rounded_div255;

// Turns the run-time level into the template argument SpanOps needs. There is no default case, so
// a level added to the enum leaves the pixels untouched here until it gets its own case.
void shade_texel_run_at(SimdLevel level, Pixel* pixels, std::size_t count, const Lanes& colour, const Lanes& step,
                        Pixel texel, bool store) {
    switch (level) {
        case SimdLevel::sse2:
            return SpanOps<SimdLevel::sse2>::shade_texel_run(pixels, count, colour, step, texel, store);
        case SimdLevel::sse41:
            return SpanOps<SimdLevel::sse41>::shade_texel_run(pixels, count, colour, step, texel, store);
        case SimdLevel::avx2:
            return SpanOps<SimdLevel::avx2>::shade_texel_run(pixels, count, colour, step, texel, store);
    }
}

// Scalar reference for one run. The colour is a by-value copy and is stepped after use, so pixel 0
// sees the start itself. The additions are repeated rather than written as j × step because float
// rounding can differ between the two and the comparison is exact. A colour byte of 255 and a
// texel byte of 128 give 32640 / 255 = 128.
std::vector<Pixel> expected_shaded_run(const std::vector<Pixel>& before, Lanes colour, const Lanes& step, Pixel texel,
                                       bool store) {
    std::vector<Pixel> out(before.size());
    for (std::size_t j = 0; j < before.size(); ++j) {
        Rgba8 source{};
        for (int k = 0; k < 4; ++k) {
            source[k] = static_cast<std::uint8_t>(
                rounded_div255(std::uint32_t{unit_to_byte(colour[k])} * pixel_byte(texel, k)));
            colour[k] += step[k];
        }
        out[j] = store ? pixel_from_rgba(source) : reference_over(pixel_from_rgba(source), before[j]);
    }
    return out;
}

struct ShadedRun {
    const char* what;
    Lanes colour;
    Lanes step;
};

TEST(ShadeTexelRun, EveryLengthAndLevelMatchesThePerPixelFormula) {
    const std::vector<SimdLevel> levels =
        levels_under_test("ShadeTexelRun.EveryLengthAndLevelMatchesThePerPixelFormula");
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // In the third run the first lane passes 1 at pixel 2 (0.9 + 2 × 0.07 = 1.04) and the last
    // lane drops below 0 at pixel 10 (1 - 1.1). In the huge run the first two lanes overflow to
    // infinities at pixel 1, while the third is 0 there and negative from pixel 2.
    std::vector<ShadedRun> runs = {
        {"constant", {0.5f, 0.25f, 1.0f, 0.75f}, {0, 0, 0, 0}},
        // Steps far below the colour's ulp spacing only move it through the order of the additions.
        {"tiny steps near a rounding edge",
         {0.5f / 255 + 1e-7f, 1.5f / 255, 0.998039f, 0.5f},
         {1e-9f, -3e-8f, 6e-8f, 2e-8f}},
        {"leaving [0, 1]", {0.9f, 0.1f, 0.5f, 1.0f}, {0.07f, -0.04f, 0.2f, -0.11f}},
        {"NaN and infinities", {nan, inf, -inf, 0.5f}, {0.1f, 0, 0, nan}},
        {"huge", {3e38f, -3e38f, 1e30f, 0.5f}, {3e38f, -3e38f, -1e30f, 1e-3f}},
    };
    std::mt19937 random(20261217);
    std::uniform_real_distribution<float> unit(-0.05f, 1.05f), slope(-0.08f, 0.08f);
    for (int i = 0; i < 24; ++i) {
        // Starts may lie slightly outside [0, 1]. A braced list is evaluated left to right, which
        // keeps the draws in lane order.
        runs.push_back({"random",
                        {unit(random), unit(random), unit(random), unit(random)},
                        {slope(random), slope(random), slope(random), slope(random)}});
    }
    PixelSource pixels(31);
    // A texel of all ones keeps the colour bytes as they are, and 0 makes each source byte 0.
    const std::array<Pixel, 4> texels = {0xffffffffu, 0, pixel_from_bytes(255, 128, 1, 200), pixels.any()};
    constexpr Pixel guard = 0xdeadbeefu;
    constexpr std::size_t margin = 8;
    for (const ShadedRun& run : runs) {
        for (Pixel texel : texels) {
            // Length 0 must write nothing; 13 leaves a remainder after full vectors of either four
            // or eight pixels.
            for (std::size_t count = 0; count <= 13; ++count) {
                const std::vector<Pixel> before = pixels.row(count);
                for (bool store : {true, false}) {
                    const std::vector<Pixel> expected = expected_shaded_run(before, run.colour, run.step, texel, store);
                    for (SimdLevel level : levels) {
                        // Each level needs a fresh buffer, as the run is modified in place.
                        std::vector<Pixel> buffer(count + 2 * margin, guard);
                        std::copy(before.begin(), before.end(), buffer.begin() + margin);
                        shade_texel_run_at(level, buffer.data() + margin, count, run.colour, run.step, texel, store);
                        for (std::size_t i = 0; i < buffer.size(); ++i) {
                            // The conditional below keeps expected from being indexed outside the
                            // run. A negative pixel number in the message means a guard in front
                            // of it.
                            const bool inside = i >= margin && i < margin + count;
                            ASSERT_EQ(buffer[i], inside ? expected[i - margin] : guard)
                                << run.what << " at " << simd_level_name(level) << (store ? ", stored" : ", blended")
                                << ", texel " << std::hex << texel << std::dec << ", length " << count << ", pixel "
                                << static_cast<long>(i) - static_cast<long>(margin);
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace veltrane::raster
