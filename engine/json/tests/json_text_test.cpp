// How numbers are written and read back.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "engine/json/json_scalars.h"
#include "engine/json/json_text.h"
#include "engine/json/json_tokens.h"

namespace veltrane {
namespace {

std::string f32_text(float value) {
    std::string out;
    append_json_f32(out, value);
    return out;
}

// The cases sit on both sides of each switch of notation: 0.000001 is still positional and 1e-7 is
// not; 1e12 is written with all its zeros and 1e13 is not. Whole numbers keep a ".0", zero keeps
// its sign, and NaN and the infinities become null, since JSON has no number for them.
TEST(JsonFloatText, WritesShortestDigitsPositionallyFromExponentMinus6To12) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.5f, "0.5"},
        {-18.0f, "-18.0"},
        {0.000125f, "0.000125"},
        {12000.0f, "12000.0"},
        {1e-7f, "1e-7"},
        {2.5e13f, "2.5e+13"},
        {-0.0f, "-0.0"},
        {0.0f, "0.0"},
        {1.0f, "1.0"},
        {0.1f, "0.1"},
        {0.000001f, "0.000001"},
        {0.0000015f, "0.0000015"},
        {1e12f, "1000000000000.0"},
        {1.5e12f, "1500000000000.0"},
        {1e13f, "1e+13"},
        {-1.25e-8f, "-1.25e-8"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216.0"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {-std::numeric_limits<float>::max(), "-3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
        {-std::numeric_limits<float>::infinity(), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(f32_text(c.value), c.text) << c.text;
}

// Wider values, such as a report's f32 measurements widened to f64, keep every digit of the wider type.
TEST(JsonFloatText, WritesWideValuesWithTheirOwnShortestDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // 0.78f is not exactly 0.78, and as a double the difference shows: sixteen digits are needed,
    // where the double 0.1 needs one.
    const Case cases[] = {
        {static_cast<double>(0.78f), "0.7799999713897705"},
        {-14.25, "-14.25"},
        {0.1, "0.1"},
        {1e-7, "1e-7"},
        {1e300, "1e+300"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
    };
    for (const Case& c : cases) {
        std::string out;
        append_json_f64(out, c.value);
        EXPECT_EQ(out, c.text);
    }
}

TEST(JsonFloatText, ReadsIntegersDirectlyAndOtherNumbersThroughDoubles) {
    struct Case {
        const char* text;
        float value;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // 16777217 is 2^24 + 1, halfway between two floats, and goes to the even one. Magnitudes too
    // large for a float become infinity, those too small become zero, and both keep their sign.
    const Case cases[] = {
        {"1", 1.0f},
        {"-0", -0.0f},
        {"16777217", 16777216.0f},  // the integer itself rounds once, to even
        {"123456789012345678901234567890", 1.2345679e29f},
        {"0.1", 0.1f},
        {"1e39", inf},
        {"-1e39", -inf},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"3.40282356e38", std::numeric_limits<float>::max()},  // below the halfway point to 2^128
        {"3.4028236e38", inf},
        {"1e-46", 0.0f},
        {"-1e-400", -0.0f},
        {"1e-400", 0.0f},
        {"8e-46", std::numeric_limits<float>::denorm_min()},  // above half the smallest subnormal
    };
    for (const Case& c : cases) {
        const float read = json_number_to_f32(c.text);
        // Comparing bits tells -0.0 from 0.0, which compare equal as floats.
        EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(c.value)) << c.text << " read as " << read;
    }
}

// Every exponent, both signs, random mantissas: the text is one JSON number that reads back to the
// same bits.
TEST(JsonFloatText, RandomFiniteFloatsOfEveryExponentReadBackExactly) {
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<uint32_t> mantissa(0, (1u << 23) - 1);
    // Exponent 255 is left out because it encodes infinity and NaN, which are written as null and
    // cannot read back. Exponent 0 brings in the subnormals.
    for (uint32_t exponent = 0; exponent < 255; ++exponent) {
        for (int i = 0; i < 64; ++i) {
            // The low bit of `i` becomes the sign, so each exponent gets 32 positive and 32
            // negative values.
            const uint32_t bits = (static_cast<uint32_t>(i & 1) << 31) | (exponent << 23) | mantissa(random);
            const float value = std::bit_cast<float>(bits);
            const std::string text = f32_text(value);
            // A single token without an error shows that the text is one whole JSON number, which
            // reading it back would not prove alone.
            const JsonTokens tokens = tokenize_json(text);
            ASSERT_FALSE(tokens.error) << text;
            ASSERT_EQ(tokens.tokens.size(), 1u);
            ASSERT_EQ(std::bit_cast<uint32_t>(json_number_to_f32(text)), bits) << text;
        }
    }
}

}  // namespace
}  // namespace veltrane
