/*
 * Pins the edge behaviour of the numeric helpers: float-to-integer casts that saturate, a clamp
 * with a definite result for NaN and swapped bounds, and parsing that accepts only complete,
 * finite, in-range text. The wide-integer test sends one table of doubles through three target
 * types, then repeats the rows that survive a trip through float.
 */
#include "base/numbers.h"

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
    // Fractions are cut towards zero, not rounded: -1.9 gives -1, and 255.9 below still fits a
    // uint8_t as 255.
    EXPECT_EQ(saturating_cast<int16_t>(-1.9), -1);
    EXPECT_EQ(saturating_cast<uint8_t>(-3.0), 0);
    EXPECT_EQ(saturating_cast<uint8_t>(255.9), 255);
    EXPECT_EQ(saturating_cast<int64_t>(inf), std::numeric_limits<int64_t>::max());
    // Finite but too large: 2^63 is about 9.22e18, and 2^64, the limit for the uint64_t case
    // below, about 1.84e19.
    EXPECT_EQ(saturating_cast<int64_t>(9.3e18), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(saturating_cast<int64_t>(-inf), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(saturating_cast<uint64_t>(1.9e19), std::numeric_limits<uint64_t>::max());
    // A double holds this value exactly. It lies above the int32_t maximum yet below 2^31, so
    // cutting and clamping agree on the answer.
    EXPECT_EQ(saturating_cast<int32_t>(2147483647.5), 2147483647);
}

// The conversions the rasteriser relies on, from f32 and f64, at the points where a plain cast is
// undefined or a clamp rounds: doubles next to 2^63 and 2^64 round up to them, and cvttss2si would give
// 0x80000000 where these saturate.
TEST(SaturatingCast, FloatsToWideIntegersAtTheirBounds) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Powers of two are exact in float and double alike, and these three are each one more than
    // the maximum of int32_t, int64_t and uint64_t.
    constexpr double p31 = 2147483648.0;
    constexpr double p63 = 9223372036854775808.0;
    constexpr double p64 = 18446744073709551616.0;
    constexpr int32_t i32_max = std::numeric_limits<int32_t>::max();
    constexpr int32_t i32_min = std::numeric_limits<int32_t>::min();
    constexpr int64_t i64_max = std::numeric_limits<int64_t>::max();
    constexpr int64_t i64_min = std::numeric_limits<int64_t>::min();
    constexpr uint64_t u64_max = std::numeric_limits<uint64_t>::max();
    // One input with its expected result per target type. 2^63, for example, saturates as int64_t
    // but converts exactly as uint64_t, while negative inputs give 0 there.
    const struct {
        double x;
        int32_t to_i32;
        int64_t to_i64;
        uint64_t to_u64;
    } cases[] = {
        {nan, 0, 0, 0},
        {-nan, 0, 0, 0},
        {inf, i32_max, i64_max, u64_max},
        {-inf, i32_min, i64_min, 0},
        {0.5, 0, 0, 0},
        {-0.5, 0, 0, 0},
        {p31, i32_max, 2147483648, 2147483648u},
        {-p31, i32_min, -2147483648, 0},
        {p31 - 1.0, i32_max, 2147483647, 2147483647u},
        {-p31 - 1.0, i32_min, -2147483649, 0},
        {p63, i32_max, i64_max, 9223372036854775808u},
        {-p63, i32_min, i64_min, 0},
        {p64, i32_max, i64_max, u64_max},
        {-p64, i32_min, i64_min, 0},
        {9223372036854774784.0, i32_max, 9223372036854774784, 9223372036854774784u},  // largest double below 2^63
        {18446744073709549568.0, i32_max, i64_max, 18446744073709549568u},            // largest double below 2^64
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saturating_cast<int32_t>(c.x), c.to_i32) << c.x;
        EXPECT_EQ(saturating_cast<int64_t>(c.x), c.to_i64) << c.x;
        EXPECT_EQ(saturating_cast<uint64_t>(c.x), c.to_u64) << c.x;
        // The cases that are exact in f32 must convert the same from f32.
        const float f = static_cast<float>(c.x);
        // Only NaN differs from itself, so the second test lets the NaN rows in. 2^31 - 1 is left
        // out: as a float it rounds up to 2^31, a different input.
        if (static_cast<double>(f) == c.x || c.x != c.x) {
            EXPECT_EQ(saturating_cast<int32_t>(f), c.to_i32) << "f32 " << c.x;
            EXPECT_EQ(saturating_cast<int64_t>(f), c.to_i64) << "f32 " << c.x;
            EXPECT_EQ(saturating_cast<uint64_t>(f), c.to_u64) << "f32 " << c.x;
        }
    }
    // The largest float below 2^63 converts exactly.
    EXPECT_EQ(saturating_cast<int64_t>(9223371487098961920.0f), 9223371487098961920);
}

TEST(Clampf, NeverUndefined) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(clampf(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(clampf(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(clampf(0.25f, 0.0f, 1.0f), 0.25f);
    EXPECT_EQ(clampf(0.5f, 2.0f, 1.0f), 2.0f);  // unordered bounds give the lower one
    // A NaN lower bound comes through as the result, whereas a NaN value, tested next, gives the
    // lower bound.
    EXPECT_TRUE(std::isnan(clampf(0.5f, nan, 1.0f)));
    EXPECT_EQ(clampf(nan, -1.0f, 1.0f), -1.0f);
}

TEST(ParseNumber, RequiresTheWholeFiniteText) {
    EXPECT_EQ(parse_number<double>("1.5"), 1.5);
    EXPECT_EQ(parse_number<int>("-42"), -42);
    // Rejected are empty text, trailing or leading extra characters, spelled-out non-finite
    // values, and numbers out of range: 1e999 exceeds the largest double, about 1.8e308, and
    // 99999999999 exceeds a 32-bit int.
    EXPECT_FALSE(parse_number<double>(""));
    EXPECT_FALSE(parse_number<double>("1.5x"));
    EXPECT_FALSE(parse_number<double>(" 1.5"));
    EXPECT_FALSE(parse_number<double>("inf"));
    EXPECT_FALSE(parse_number<double>("nan"));
    EXPECT_FALSE(parse_number<double>("1e999"));
    EXPECT_FALSE(parse_number<int>("99999999999"));
    EXPECT_EQ(format_number(0.1), "0.1");
    // One third has no finite decimal form, so equality demands that format_number write enough
    // digits to read back the very same double.
    EXPECT_EQ(parse_number<double>(format_number(1.0 / 3.0)), 1.0 / 3.0);
}

}  // namespace
}  // namespace veltrane
