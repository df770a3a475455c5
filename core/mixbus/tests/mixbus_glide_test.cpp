// How parameter changes reach the sound: the 90 ms glide stepped every 8 frames, what set_target_patch
// accepts, and what the first non-silent frame does to a glide that is still pending.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/mixbus/mixbus_processor.h"
#include "core/mixbus/tests/mixbus_test_support.h"

namespace veltrane {
namespace {

using namespace veltrane::test;

constexpr float kDc = 0.5f;  // a DC input at 0.5 makes the gain exactly 2 × output

Frames dc(int frames) { return Frames(static_cast<size_t>(frames), StereoFrame{kDc, kDc}); }

float minus_6_db() { return static_cast<float>(std::pow(10.0, -6.0 / 20.0)); }

TEST(MixbusGlide, InputGainGlidesInStepsOf8FramesAndLandsExactly) {
    for (uint32_t rate : kTestRates) {
        SCOPED_TRACE(rate);
        const uint32_t steps = static_cast<uint32_t>(std::ceil(0.09 * rate / 8 - 1e-9));
        if (rate == 48000) {
            EXPECT_EQ(steps, 540u);
        }
        constexpr int kSentAt = 1003;
        const int frames = kSentAt + 8 * static_cast<int>(steps) + 3 * MIXBUS_LATENCY;
        const Patch quieter = patch_with({{ParamId::LimiterEnabled, 0}, {ParamId::Input, -6}});

        MixbusProcessor processor = create_mixbus_processor(rate, transparent_patch());
        std::vector<float> gain;
        for (int n = 0; n < frames; ++n) {
            if (n == kSentAt) set_target_patch(processor, quieter);
            // Sent again in the middle of the glide: the glide must not restart.
            if (n == kSentAt + 4 * static_cast<int>(steps)) set_target_patch(processor, quieter);
            const StereoFrame out = process_mixbus_frame(processor, {kDc, kDc}, false);
            if (n >= MIXBUS_LATENCY) {
                ASSERT_EQ(out.left, out.right);
                gain.push_back(2.0f * out.left);  // the gain of input frame n − 384
            }
        }

        const float target = minus_6_db();
        int changes = 0;
        int landed = -1;
        for (int n = 1; n < static_cast<int>(gain.size()); ++n) {
            if (gain[n] == gain[n - 1]) continue;
            ++changes;
            if (gain[n] == target) landed = n;
            ASSERT_EQ(n % 8, 0) << "the gain moved at frame " << n;
            ASSERT_GE(n, kSentAt);
            ASSERT_LT(gain[n], gain[n - 1]) << "frame " << n;
            ASSERT_GE(gain[n], target) << "overshoot at frame " << n;
        }
        // Near the end of a long glide (384 kHz) a step can be smaller than the float spacing of the value,
        // so a few steps leave the gain unchanged; the landing step always shows.
        EXPECT_LE(changes, static_cast<int>(steps));
        EXPECT_GT(changes, static_cast<int>(steps) * 9 / 10);
        EXPECT_EQ(landed, 1008 + 8 * (static_cast<int>(steps) - 1));
        EXPECT_EQ(gain.back(), target);
        // The first step covers 1 − exp(−1000/((rate/8)·9)) of the way: a 9 ms time constant.
        const double c = 1.0 - std::exp(-1000.0 / (rate / 8.0 * 9.0));
        EXPECT_NEAR(gain[1008], std::pow(10.0, -6.0 * c / 20.0), 1e-6);
        EXPECT_EQ(gain[1007], 1.0f);
        EXPECT_EQ(processor.glide.steps_left, 0u);
    }
}

TEST(MixbusGlide, SetTargetPatchIgnoresInvalidAndUnchangedPatches) {
    MixbusProcessor processor = create_mixbus_processor(48000, transparent_patch());
    run_chain(processor, dc(100));

    Patch invalid = patch_with({{ParamId::Input, -6}});
    invalid.switches[0] = 2;
    Patch nan_value = patch_with({{ParamId::Input, -6}});
    nan_value.values[index_of(ParamId::Drive)] = std::nanf("");
    Patch negative_zero = transparent_patch();  // equal as floats to the requested 0 dB
    negative_zero.values[index_of(ParamId::Input)] = -0.0f;

    for (const Patch& ignored : {invalid, nan_value, transparent_patch(), negative_zero}) {
        set_target_patch(processor, ignored);
        EXPECT_EQ(processor.glide.steps_left, 0u);
        EXPECT_EQ(processor.requested, transparent_patch());
    }
    const Frames out = run_chain(processor, dc(2000));
    for (size_t n = MIXBUS_LATENCY - 100; n < out.size(); ++n) ASSERT_EQ(out[n], (StereoFrame{kDc, kDc})) << n;
}

TEST(MixbusGlide, PendingGlideFinishesAtTheFirstNonSilentFrame) {
    MixbusProcessor processor = create_mixbus_processor(48000, transparent_patch());
    set_target_patch(processor, patch_with({{ParamId::LimiterEnabled, 0}, {ParamId::Input, -6}}));
    EXPECT_GT(processor.glide.steps_left, 0u);

    Frames input = silence(50);
    input.insert(input.end(), 2000, StereoFrame{kDc, kDc});
    const Frames out = run_chain(processor, input);
    const float expected = kDc * minus_6_db();
    for (int n = 0; n < static_cast<int>(out.size()); ++n) {
        const float want = n >= 50 + MIXBUS_LATENCY ? expected : 0.0f;
        ASSERT_EQ(out[n], (StereoFrame{want, want})) << "frame " << n;
    }
}

TEST(MixbusGlide, FirstNonSilentFrameJumpsSwitchesAndRestartsTheLimiter) {
    MixbusProcessor processor = create_mixbus_processor(48000, default_patch());
    set_target_patch(processor, patch_with({{ParamId::Bypass, 1}, {ParamId::Gain, 12}, {ParamId::Input, 6}}));
    EXPECT_EQ(processor.bypass_weight, 0.0);  // before the start the fade has not moved

    const Frames input = noise_at(3000, 7, -20);
    const Frames out = run_chain(processor, input);
    // The bypass is complete from the first frame on: the output is the dry input, bit for bit.
    for (int n = 0; n < static_cast<int>(out.size()); ++n) ASSERT_EQ(out[n], delayed(input, n)) << n;
    // The limiter started afresh with its pre-gain at the target, not gliding toward it.
    EXPECT_EQ(processor.limiter.pregain, processor.limiter.pregain_target);
    EXPECT_NEAR(processor.limiter.pregain, std::pow(10.0, 12.0 / 20.0), 1e-6);
}

TEST(MixbusGlide, SilentLeadInLeavesTheProcessorUnstarted) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    MixbusProcessor processor = create_mixbus_processor(48000, default_patch());
    const Frames lead_in = {{0.0f, 0.0f}, {std::nanf(""), 0.0f}, {kInf, -kInf}, {0.0f, std::nanf("")}, {-0.0f, 0.0f}};
    uint64_t metered = 0;
    for (int round = 0; round < 200; ++round) {
        for (const StereoFrame& f : lead_in) {
            ASSERT_EQ(process_mixbus_frame(processor, f, round % 2 == 0), StereoFrame{});
            if (round % 2 == 0) ++metered;
        }
    }
    EXPECT_FALSE(processor.started);
    EXPECT_EQ(processor.write_position, 0);
    EXPECT_EQ(processor.limiter.counter, 0u);
    // Metering ran on the frames that asked for it.
    EXPECT_EQ(processor.meters.loudness.open_block.frames, metered);

    // The first non-silent frame starts it, and comes out 384 frames later.
    Frames input = silence(1000);
    input[0] = {0.25f, std::nanf("")};
    const Frames out = run_chain(processor, input);
    EXPECT_TRUE(processor.started);
    for (int n = 0; n < static_cast<int>(out.size()); ++n) {
        const StereoFrame want = n == MIXBUS_LATENCY ? StereoFrame{0.25f, 0.0f} : StereoFrame{};
        ASSERT_EQ(out[n], want) << "frame " << n;
    }
}

}  // namespace
}  // namespace veltrane
