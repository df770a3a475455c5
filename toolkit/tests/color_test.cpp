/*
 * Checks colour arithmetic on premultiplied 8-bit colours: conversion from unmultiplied values,
 * packing into a word, scaling the bytes directly, scaling in linear light, and blending one
 * colour over another. Fixed tables pin exact results, while the sweeps compare against a simple
 * reference rule or an invariant over many inputs. Exact equality is expected nearly throughout,
 * so a change in rounding by a single step fails a test.
 */
#include "toolkit/color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace veltrane::toolkit {
namespace {

// Expected values from Python's float arithmetic on the sRGB transfer curve (decode, scale by alpha,
// encode, round).
TEST(Color32, FromUnmultipliedPremultipliesInLinearLight) {
    struct Case {
        Color32 unmultiplied;
        Color32 expected;
    };
    // White at alpha 128 shows the difference from plain byte scaling: 128/255 is about 0.502 in
    // linear light, which encodes to 188 and not 128. Alpha itself is carried over unchanged, and
    // at alpha 255 the channels are too.
    const Case cases[] = {
        {{255, 255, 255, 128}, {188, 188, 188, 128}},
        {{255, 0, 0, 64}, {137, 0, 0, 64}},
        {{128, 64, 32, 200}, {114, 56, 28, 200}},
        {{10, 20, 30, 1}, {0, 0, 0, 1}},
        {{10, 20, 30, 255}, {10, 20, 30, 255}},
        {{10, 20, 30, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Color32 got = Color32::from_unmultiplied(c.unmultiplied.r, c.unmultiplied.g, c.unmultiplied.b, c.unmultiplied.a);
        EXPECT_EQ(got, c.expected) << int(c.unmultiplied.r) << "," << int(c.unmultiplied.g) << ","
                                   << int(c.unmultiplied.b) << "," << int(c.unmultiplied.a);
    }
}

}  // namespace
}  // namespace veltrane::toolkit

namespace veltrane::toolkit {
namespace {

TEST(Color32, WordIsRedInTheLowestByte) {
    // The lowest byte, 0x10, becomes red and the highest, 0x80, alpha; the next line checks the
    // same order in the other direction.
    EXPECT_EQ(Color32::from_word(0x80402010u), (Color32{0x10, 0x20, 0x40, 0x80}));
    EXPECT_EQ((Color32{1, 2, 3, 4}).word(), 0x04030201u);
}

TEST(Color32, ByteScalingRoundsHalfUpAndClamps) {
    struct Case {
        uint32_t colour;
        float factor;
        uint32_t expected;
    };
    // Each byte is multiplied, 0.5 is added and the fraction dropped: 0x40 by 2 is 128.5, so 0x80.
    // Results past 255 stop at 255, and negative or NaN factors give 0.
    const Case cases[] = {
        {0xff000000u, 0.5f, 0x80000000u},  // alpha 127.5 + 0.5 truncated to 128
        {0xff808080u, 0.5f, 0x80404040u},
        {0x40404040u, 2.0f, 0x80808080u},
        {0xffffffffu, 3.0f, 0xffffffffu},
        {0xffffffffu, -1.0f, 0x00000000u},
        {0xffffffffu, std::numeric_limits<float>::quiet_NaN(), 0x00000000u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scale_colour(Color32::from_word(c.colour), c.factor).word(), c.expected) << std::hex << c.colour;
    }
}

// The four channels scaled together against one channel at a time: every byte value with factors around
// the rounding and clamping edges, the non-finite ones and random ones.
TEST(Color32, ByteScalingMatchesTheChannelByChannelRule) {
    // The reference rule. The negated comparison also sends NaN to 0, and the upper limit is
    // tested before the cast because converting an out-of-range float to a byte is undefined.
    const auto plain_byte = [](uint8_t byte, float k) -> uint8_t {
        const float v = static_cast<float>(byte) * k + 0.5f;
        if (!(v > 0.0f)) return 0;
        return v >= 255.0f ? 255 : static_cast<uint8_t>(v);
    };
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Some factors sit on an edge: with 1/255, byte 127 rounds to 0 and 128 to 1, and with
    // 254.5/255, byte 255 lands at about 255 once the half is added.
    std::vector<float> factors{0.0f, -0.0f, 1.0f, 0.5f, 1.0f / 255.0f, 254.5f / 255.0f, 255.0f, 1e30f, -1e30f, kInf, -kInf,
                               std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()};
    // The fixed seed makes a failing factor come up again on the next run.
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<float> random_factor(-0.2f, 1.3f);
    for (int i = 0; i < 200; ++i) factors.push_back(random_factor(rng));
    for (float k : factors) {
        for (int byte = 0; byte < 256; ++byte) {
            const auto b = static_cast<uint8_t>(byte);
            // Three different channel values, such as 128, 127 and 64 for byte 128, expose a carry
            // or mix-up between channels scaled together.
            const Color32 c{b, static_cast<uint8_t>(255 - byte), static_cast<uint8_t>(byte / 2), b};
            const Color32 expected{plain_byte(c.r, k), plain_byte(c.g, k), plain_byte(c.b, k), plain_byte(c.a, k)};
            ASSERT_EQ(scale_colour(c, k), expected) << "byte " << byte << ", factor " << k;
        }
    }
}

// Expected values from Python on the sRGB transfer curve: each of the four bytes decoded, scaled, encoded
// and rounded.
TEST(Color32, LinearScalingWorksInLinearLight) {
    // Alpha goes through the curve like the colour channels, so 255 halved becomes 188.
    EXPECT_EQ(linear_scale_colour({200, 100, 50, 255}, 0.5f), (Color32{146, 71, 34, 188}));
    EXPECT_EQ(linear_scale_colour({255, 255, 255, 255}, 0.07f), (Color32{75, 75, 75, 75}));
    EXPECT_EQ(linear_scale_colour({128, 64, 32, 128}, 0.3f), (Color32{72, 33, 14, 72}));
    EXPECT_EQ(linear_scale_colour({52, 211, 153, 255}, 0.7f), (Color32{43, 180, 130, 218})) << "hue kept";
    // Here alpha 18 is below the channels, and even a factor of 1 raises it to 75.
    EXPECT_EQ(linear_scale_colour({75, 75, 75, 18}, 1.0f), (Color32{75, 75, 75, 75})) << "an invalid input made valid";
}

// A premultiplied colour never has a channel above its alpha: drawn over a light page it would brighten it.
TEST(Color32, LinearScalingAlwaysGivesAValidPremultipliedColour) {
    const float factors[] = {0.0f, 0.01f, 0.07f, 0.32f, 0.5f, 0.96f, 1.0f, 1.5f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
    for (int alpha = 0; alpha <= 255; alpha += 15) {
        // Since 15 is a multiple of 5, the level reaches alpha itself, which covers channels equal
        // to their alpha. All inputs are valid premultiplied colours.
        for (int level = 0; level <= alpha; level += 5) {
            const auto a = static_cast<uint8_t>(alpha), v = static_cast<uint8_t>(level);
            for (const Color32 colour : {Color32{v, v, v, a}, Color32{a, v, 0, a}, Color32{0, v, a, a}}) {
                for (const float k : factors) {
                    const Color32 scaled = linear_scale_colour(colour, k);
                    EXPECT_LE(std::max({scaled.r, scaled.g, scaled.b}), scaled.a)
                        << "colour " << std::hex << colour.word() << std::dec << " by " << k;
                }
            }
        }
    }
}

TEST(Color32, BlendOverMatchesTheIntegerRule) {
    // min(255, top + floor((base × (255 − top alpha) + 127) / 255)) per channel.
    EXPECT_EQ(blend_over({10, 20, 30, 255}, {0, 0, 0, 0}), (Color32{10, 20, 30, 255}));
    // An opaque top leaves the base no share: (0 + 127) / 255 drops to 0.
    EXPECT_EQ(blend_over({10, 20, 30, 255}, {50, 60, 70, 255}), (Color32{50, 60, 70, 255}));
    // For red, 200 × 127 + 127 is 25527, and divided by 255 gives 100, added to the top's 64.
    EXPECT_EQ(blend_over({200, 100, 0, 255}, {64, 64, 64, 128}), (Color32{64 + 100, 64 + 50, 64, 128 + 127}));
    // The base adds (255 × 55 + 127) / 255 = 55, which brings 200 to exactly 255.
    EXPECT_EQ(blend_over({255, 255, 255, 255}, {200, 200, 200, 200}), (Color32{255, 255, 255, 255}));
}

}  // namespace
}  // namespace veltrane::toolkit
