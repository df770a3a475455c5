/*
 * Pins down how the number helpers treat input that plain C++ conversions leave undefined or
 * accept too loosely. Casts must clamp or give zero, clamping must give a defined result for odd
 * bounds and NaN, and parsing must refuse anything but a complete finite number.
 */
#include "core/base/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace veltrane {
namespace {

TEST(SaturatingCast, ClampsNaNAndRangeInFloatingPoint) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(saturating_cast<int16_t>(nan), 0);
    EXPECT_EQ(saturating_cast<int16_t>(40000.0), 32767);
    EXPECT_EQ(saturating_cast<int16_t>(-40000.0), -32768);
    EXPECT_EQ(saturating_cast<int16_t>(-1.9), -1);
    EXPECT_EQ(saturating_cast<uint8_t>(-3.0), 0);
    EXPECT_EQ(saturating_cast<uint8_t>(255.9), 255);
    EXPECT_EQ(saturating_cast<int64_t>(inf), std::numeric_limits<int64_t>::max());
    // Just above the int64_t maximum of about 9.22e18, so a clamp that only caught infinity would
    // fail here.
    EXPECT_EQ(saturating_cast<int64_t>(9.3e18), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(saturating_cast<int64_t>(-inf), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(saturating_cast<uint64_t>(1.9e19), std::numeric_limits<uint64_t>::max());
    // A double holds this half exactly; it lies above the maximum yet must not round up past it.
    EXPECT_EQ(saturating_cast<int32_t>(2147483647.5), 2147483647);
}

TEST(Clampf, NeverUndefined) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(clampf(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(clampf(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(clampf(0.25f, 0.0f, 1.0f), 0.25f);
    EXPECT_EQ(clampf(0.5f, 2.0f, 1.0f), 2.0f);  // unordered bounds give the lower one
    // A NaN lower bound comes through as NaN, whereas a NaN value below falls to the lower bound.
    EXPECT_TRUE(std::isnan(clampf(0.5f, nan, 1.0f)));
    EXPECT_EQ(clampf(nan, -1.0f, 1.0f), -1.0f);
}

TEST(ParseNumber, RequiresTheWholeFiniteText) {
    EXPECT_EQ(parse_number<double>("1.5"), 1.5);
    EXPECT_EQ(parse_number<int>("-42"), -42);
    EXPECT_FALSE(parse_number<double>(""));
    EXPECT_FALSE(parse_number<double>("1.5x"));
    EXPECT_FALSE(parse_number<double>(" 1.5"));
    EXPECT_FALSE(parse_number<double>("inf"));
    EXPECT_FALSE(parse_number<double>("nan"));
    EXPECT_FALSE(parse_number<double>("1e999"));
    EXPECT_FALSE(parse_number<int>("99999999999"));
    EXPECT_EQ(format_number(0.1), "0.1");
    // The text must carry enough digits to read back as the identical double.
    EXPECT_EQ(parse_number<double>(format_number(1.0 / 3.0)), 1.0 / 3.0);
}

}  // namespace
}  // namespace veltrane
