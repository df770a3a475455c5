/*
 * Pins the colour arithmetic to exact bytes, then checks the scrim by what it draws. The mixing
 * tests call the functions directly with small inputs whose results can be worked out by hand,
 * including t outside [0, 1] and NaN. The scrim test runs a frame per case in one harness, gathers
 * the rectangles with rects_of and compares fill, stroke, position and clip. Results are compared
 * exactly, so a change of rounding or operation order shows up here.
 */
#include "ui_kit/theme/colour_mix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/numbers.h"
#include "base/test_support/non_finite.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/tests/hex_colour.h"

namespace veltrane::ui_kit {
namespace {

using testing::hex;
using toolkit::Color32;

using veltrane::test_support::kNaN;

TEST(ColourMix, MixesRoundHalfAwayFromZeroAndTreatTAsEachRuleSays) {
    const Color32 a = hex("#15171E"), b = hex("#4F5DF0");
    // mix_rgb uses t as given; mix_colours clamps it.
    EXPECT_EQ(mix_rgb(hex("#000000"), hex("#010101"), 0.5f), hex("#010101"));
    // Red 29.12 gives 0x1D, green 32.8 rounds up to 0x21 and blue 59.4 rounds down to 0x3B.
    EXPECT_EQ(mix_rgb(a, b, 0.14f), hex("#1D213B"));
    EXPECT_EQ(mix_rgb(hex("#808080"), hex("#FFFFFF"), 2.0f), hex("#FFFFFF"));   // 382 clamps to 255
    EXPECT_EQ(mix_rgb(hex("#808080"), hex("#FFFFFF"), -1.0f), hex("#010101"));  // 128 × 2 − 255
    EXPECT_EQ(mix_colours(a, b, 2.0f), mix_colours(a, b, 1.0f));
    EXPECT_EQ(mix_colours(a, b, -3.0f), a);
    // A NaN t counts as 0, so the first colour comes back.
    EXPECT_EQ(mix_colours(a, b, kNaN), a);
    EXPECT_EQ(mix_colours(Color32::transparent(), Color32::transparent(), 0.5f), Color32::transparent());
}

// The channel rounding against its plain formulation: every 1/4096 from −2 to 258, the floats either side
// of each half, and the values that are not finite or out of range.
TEST(ColourMix, MixedChannelRoundsAsTheLibraryDoes) {
    // The clamp comes before the cast, because converting a float that does not fit a uint8_t is
    // undefined.
    const auto plain = [](float v) { return static_cast<uint8_t>(clampf(std::round(v), 0.0f, 255.0f)); };
    std::vector<float> values{kNaN, -kNaN, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              -0.0f, 1e30f, -1e30f, std::numeric_limits<float>::denorm_min()};
    // These steps are exact in float: the largest numerator, 258 × 4096 = 1056768, is below 2^24.
    for (int i = -2 * 4096; i <= 258 * 4096; ++i) values.push_back(static_cast<float>(i) / 4096.0f);
    for (int k = -2; k <= 258; ++k) {
        const float half = static_cast<float>(k) + 0.5f;
        // The float just below 0.5 catches an add-0.5-and-truncate shortcut: the float sum rounds
        // to 1.0 and gives 1, where rounding gives 0.
        values.insert(values.end(), {std::nextafter(half, -1e9f), half, std::nextafter(half, 1e9f)});
    }
    // ASSERT stops at the first mismatch, so a broken rounding does not print a message for each
    // of a million values.
    for (float v : values) ASSERT_EQ(mixed_channel(v), plain(v)) << v;
}

// A translucent mix is premultiplied from the mixed channels in linear light (Python's sRGB curve: 128
// at alpha 128 → 93).
TEST(ColourMix, TranslucentMixesArePremultipliedByTheToolkitsConversion) {
    // All four channels mix to 127.5 and round to 128 first; only then are red, green and blue
    // premultiplied.
    EXPECT_EQ(mix_colours(Color32::transparent(), hex("#FFFFFF"), 0.5f), (Color32{93, 93, 93, 128}));
    // A mixed alpha of 0 is the transparent colour whatever the channels.
    EXPECT_EQ(mix_colours(Color32{0, 0, 0, 0}, Color32{0, 0, 0, 1}, 0.4f), Color32::transparent());
}

TEST(ColourMix, ShadeMovesTheChannelsAndKeepsTheAlpha) {
    EXPECT_EQ(shade_colour(hex("#808080"), true, 0.25f), hex("#606060"));
    // Toward white: 128 × 0.75 + 255 × 0.25 = 159.75, rounded to 160 (0xA0).
    EXPECT_EQ(shade_colour(hex("#808080"), false, 0.25f), hex("#A0A0A0"));
    EXPECT_EQ(shade_colour(hex("#C42622"), true, 0.08f), hex("#B4231F"));
    EXPECT_EQ(shade_colour(Color32::transparent(), true, 0.5f), Color32::transparent());
    EXPECT_EQ(shade_colour(Color32{0, 0, 0, 0}, false, 1.0f), Color32::transparent());
    // With a translucent colour even t = 0 changes the bytes: the stored 128 is taken as
    // unmultiplied and converted again, giving 93.
    EXPECT_EQ(shade_colour(Color32{128, 128, 128, 128}, false, 0.0f), (Color32{93, 93, 93, 128}));
}

TEST(ColourMix, LerpWorksOnStoredBytesAndClampsUnclampedT) {
    // Alpha is interpolated like the other channels and no conversion follows, hence 128 here
    // where mix_colours gives 93.
    EXPECT_EQ(lerp_colour(Color32::transparent(), hex("#FFFFFF"), 0.5f), (Color32{128, 128, 128, 128}));
    EXPECT_EQ(lerp_colour(hex("#000000"), hex("#FFFFFF"), 2.0f), hex("#FFFFFF"));
    EXPECT_EQ(lerp_colour(hex("#FFFFFF"), hex("#000000"), 2.0f), (Color32{0, 0, 0, 255}));
}

TEST(ColourMix, UnmultipliedChannelsUndoByteScaling) {
    // 64 × 255 / 128 = 127.5 rounds to 128, and 32 × 255 / 128 = 63.75 to 64.
    EXPECT_EQ(unmultiplied_channels(Color32{64, 32, 0, 128}), (Color32{128, 64, 0, 128}));
    EXPECT_EQ(unmultiplied_channels(Color32{200, 200, 200, 100}), (Color32{255, 255, 255, 100}));  // capped
    EXPECT_EQ(unmultiplied_channels(hex("#123456")), hex("#123456"));
    EXPECT_EQ(unmultiplied_channels(Color32::transparent()), Color32::transparent());
}

// Flattens the layers into one list in drawing order and skips shapes of other kinds.
std::vector<toolkit::RectShape> rects_of(const toolkit::testing::FrameResult& frame) {
    std::vector<toolkit::RectShape> rects;
    for (const auto& layer : frame.shapes) {
        for (const auto& clipped : layer.shapes) {
            if (const auto* rect = std::get_if<toolkit::RectShape>(&clipped.shape)) rects.push_back(*rect);
        }
    }
    return rects;
}

TEST(PaintScrim, AlphaFollowsTheAmountAndTinyAmountsOrRectsDrawNothing) {
    struct Case {
        float amount;
        bool strong;
        toolkit::Rect rect;
        std::optional<Color32> fill;  // none: nothing drawn
    };
    const toolkit::Rect page{{0, 0}, {300, 200}};
    // Amount 0.002 and side 2 sit exactly on the limits and must draw nothing. At amount 0.5 the
    // alphas are 128 × 0.5 = 64 and 52 × 0.5 = 26.
    const Case cases[] = {
        {1.0f, true, page, Color32::from_unmultiplied(8, 10, 14, 128)},
        {1.0f, false, page, Color32::from_unmultiplied(15, 20, 30, 52)},
        {5.0f, false, page, Color32::from_unmultiplied(15, 20, 30, 52)},  // clamped to 1
        {0.5f, true, page, Color32{2, 3, 4, 64}},                         // Python's sRGB curve
        {0.5f, false, page, Color32{2, 2, 4, 26}},
        {0.002f, true, page, std::nullopt},
        {kNaN, true, page, std::nullopt},
        {1.0f, true, {{0, 0}, {2, 200}}, std::nullopt},
        {1.0f, true, {{0, 0}, {300, 2}}, std::nullopt},
        {1.0f, true, {{kNaN, 0}, {300, 200}}, std::nullopt},
    };
    toolkit::testing::Harness harness;
    for (const Case& c : cases) {
        const auto frame = harness.run([&](toolkit::Context& ctx) {
            paint_scrim(ctx.layer_painter({}), c.rect, 0, c.strong, c.amount);
        });
        const auto rects = rects_of(frame);
        if (!c.fill) {
            EXPECT_TRUE(rects.empty()) << c.amount;
            continue;
        }
        // Must be an ASSERT: the lines below index the first rectangle.
        ASSERT_EQ(rects.size(), 1u) << c.amount;
        EXPECT_EQ(rects[0].fill, *c.fill) << c.amount;
        EXPECT_TRUE(rects[0].stroke.is_empty());
        EXPECT_EQ(rects[0].rect, c.rect);
        EXPECT_EQ(frame.shapes[0].shapes[0].clip_rect, c.rect);  // clipped to the rect
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
