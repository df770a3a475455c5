/*
 * Checks the K-weighting filter in two ways: its coefficients, against fixed values and across
 * out-of-range rates, and its running output. The output tests push frames through one stateful
 * filter, so the order of calls matters: every frame depends on those before it until the state is
 * cleared. The last test rebuilds the shelf and high-pass chain in plain scalar code and demands
 * identical doubles.
 */
#include "core/loudness/k_weighting.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

void expect_coefficients(const BiquadCoefficients& c, const BiquadCoefficients& expected) {
    EXPECT_NEAR(c.b0, expected.b0, 1e-12);
    EXPECT_NEAR(c.b1, expected.b1, 1e-12);
    EXPECT_NEAR(c.b2, expected.b2, 1e-12);
    EXPECT_NEAR(c.a1, expected.a1, 1e-12);
    EXPECT_NEAR(c.a2, expected.a2, 1e-12);
}

TEST(KWeighting, ReproducesThePublishedCoefficientsAt48k) {
    const KWeighting k = new_k_weighting(48000);
    expect_coefficients(k.shelf, {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                                  0.73248077421585});
    expect_coefficients(k.high_pass, {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621});
}

// Rates just outside each end and far beyond it must give the filter of the nearest limit, 8000 or
// 768000. 4000000000 does not fit a signed 32-bit integer, so it also catches a signed comparison.
TEST(KWeighting, ClampsTheRate) {
    const struct {
        uint32_t rate, same_as;
    } cases[] = {{0, 8000}, {7999, 8000}, {768001, 768000}, {4000000000u, 768000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        const KWeighting k = new_k_weighting(c.rate);
        const KWeighting expected = new_k_weighting(c.same_as);
        expect_coefficients(k.shelf, expected.shelf);
        expect_coefficients(k.high_pass, expected.high_pass);
    }
}

TEST(KWeighting, ChannelsAreIndependentAndClearingRestartsThem) {
    KWeighting k = new_k_weighting(44100);
    const WeightedFrame first = k_weight(k, 1.0, 0.0);
    EXPECT_NE(first.left, 0.0);
    EXPECT_EQ(first.right, 0.0);
    // Zero input still gives output, because the first impulse is held in the filter state; that
    // is what clearing has to remove.
    const WeightedFrame ringing = k_weight(k, 0.0, 0.0);
    EXPECT_NE(ringing.left, 0.0);
    clear_k_weighting(k);
    const WeightedFrame again = k_weight(k, 1.0, 1.0);
    EXPECT_EQ(again.left, first.left);
    // The right channel now gets the impulse the left got at first, so from a cleared state it
    // must give the left's first output exactly.
    EXPECT_EQ(again.right, first.left);
}

// Both channels run side by side in one vector; each must come out exactly as one channel through the two
// transposed direct form II biquads in scalar double arithmetic, whatever the other channel carries.
TEST(KWeighting, ChannelsTogetherEqualEachChannelThroughScalarBiquadsBitForBit) {
    // The order of the updates matters: y needs the old s1, and the new s1 needs the old s2, so s2
    // is written last.
    struct ScalarBiquad {
        double run(const BiquadCoefficients& c, double x) {
            const double y = c.b0 * x + s1;
            s1 = c.b1 * x - c.a1 * y + s2;
            s2 = c.b2 * x - c.a2 * y;
            return y;
        }
        double s1 = 0.0, s2 = 0.0;
    };
    for (uint32_t rate : {8000u, 48000u, 768000u}) {
        SCOPED_TRACE(rate);
        KWeighting k = new_k_weighting(rate);
        ScalarBiquad shelf[2], high_pass[2];
        uint32_t state = 5;
        for (int n = 0; n < 20000; ++n) {
            // The unsigned product wraps modulo 2^32; read as signed and divided by 2^31 it gives
            // noise from -1 up to but not including 1.
            state = state * 1664525u + 1013904223u;
            const double in[2] = {static_cast<double>(static_cast<int32_t>(state)) / 2147483648.0,
                                  n % 50 == 0 ? 1e-4 : 0.0};
            const WeightedFrame out = k_weight(k, in[0], in[1]);
            const double lanes[2] = {out.left, out.right};
            // Each run call advances its state, so a channel goes through shelf and then high pass
            // exactly once a frame. The sparse, faint right input would show up any leak from the
            // loud left one.
            for (int c : {0, 1})
                ASSERT_EQ(lanes[c], high_pass[c].run(k.high_pass, shelf[c].run(k.shelf, in[c]))) << n << " " << c;
        }
    }
}

}  // namespace
}  // namespace veltrane
