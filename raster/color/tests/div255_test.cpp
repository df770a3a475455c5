/*
 * Compares div255 and an inline multiply-and-shift form with floating-point rounding for every x
 * from 0 to 65025, then checks chosen rounding edges.
 */
#include "raster/color/div255.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace veltrane::raster {
namespace {

TEST(Div255, RoundsToNearestOverTheWholeRange) {
    for (std::uint32_t x = 0; x <= 255u * 255u; ++x) {
        // Ties cannot occur: x / 255 = k + 0.5 would make the even 2x equal an odd number.
        const auto rounded = static_cast<std::uint32_t>(std::lround(static_cast<double>(x) / 255.0));
        ASSERT_EQ(div255(x), rounded) << "x = " << x;
        ASSERT_EQ(((x + 128) * 257) >> 16, rounded) << "multiply form, x = " << x;
    }
}

TEST(Div255, Boundaries) {
    const struct {
        std::uint32_t x, expected;
    } cases[] = {{0, 0}, {127, 0}, {128, 1}, {382, 1}, {383, 2}, {65025, 255}};
    for (const auto& c : cases) EXPECT_EQ(div255(c.x), c.expected) << "x = " << c.x;
}

}  // namespace
}  // namespace veltrane::raster
