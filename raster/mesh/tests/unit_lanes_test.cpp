// A triangle's colours as f32 lanes: every byte gives exactly the float of dividing it by 255 at run time,
// in byte order.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "raster/mesh/span_pixels.h"

namespace veltrane::raster {
namespace {

TEST(UnitLanes, EveryByteEqualsItsDivisionBy255) {
    volatile float divisor = 255.0f;  // divided at run time, not folded by the compiler
    for (std::uint32_t b = 0; b < 256; ++b) {
        const float divided = static_cast<float>(b) / divisor;
        const Pixel pixel = b | (255 - b) << 8 | (b ^ 0x5a) << 16 | (b * 7 & 255) << 24;
        const Lanes lanes = unit_lanes(pixel);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(lanes[0]), std::bit_cast<std::uint32_t>(divided)) << "byte " << b;
        for (int k = 1; k < 4; ++k) {
            const float expected = static_cast<float>(pixel_byte(pixel, k)) / divisor;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(lanes[k]), std::bit_cast<std::uint32_t>(expected))
                << "byte " << b << " lane " << k;
        }
    }
}

}  // namespace
}  // namespace veltrane::raster
