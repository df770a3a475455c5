// Building a processor and how the glided parameters reach the stages and the limiter.

#include "core/mixbus/mixbus_processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/mixbus/tests/mixbus_test_support.h"

namespace veltrane {
namespace {

using namespace veltrane::test;

// Builds processors from chosen rates and patches and reads their internal state directly, before
// any audio runs, to show how construction limits the rate, rejects a bad patch and turns
// parameters into filter cutoffs, contour depths and limiter settings. The last two tests push a
// few frames through and look at the delayed dry signal and the delayed peak, so they must feed
// 384 further frames before the first one can be seen.
TEST(MixbusProcessor, RateIsClampedAtConstruction) {
    struct Case {
        uint32_t asked;
        uint32_t used;
    };
    // Takes each limit, its neighbour just outside and far-off values. 4000000000 does not fit a
    // signed 32-bit integer, so a clamp done in int would see a negative rate and pick 8000.
    for (const Case& c : {Case{0, 8000}, Case{7999, 8000}, Case{8000, 8000}, Case{96000, 96000}, Case{384000, 384000},
                          Case{384001, 384000}, Case{4000000000u, 384000}}) {
        EXPECT_EQ(create_mixbus_processor(c.asked, default_patch()).rate, c.used) << c.asked;
    }
}

TEST(MixbusProcessor, InvalidPatchAtConstructionGivesTheDefault) {
    Patch invalid = patch_with({{ParamId::Input, 12}});
    // One value out of range rejects the whole patch: the valid Input of 12 dB, a gain of about
    // 3.98, must not survive either.
    invalid.values[index_of(ParamId::Width)] = 250.0f;
    MixbusProcessor processor = create_mixbus_processor(48000, invalid);
    EXPECT_EQ(processor.requested, default_patch());
    EXPECT_EQ(processor.input_gain, 1.0f);
}

TEST(MixbusProcessor, At8kHzTheFiltersStopAt3600Hz) {
    // 7500 Hz lies above 4000 Hz, half the sample rate, where a filter cannot be tuned. The 330 Hz
    // band is under the limit and stays as it is.
    const Patch high = patch_with({{ParamId::PresenceFrequency, 7500}});
    MixbusProcessor processor = create_mixbus_processor(8000, high);
    EXPECT_EQ(processor.tone.presence.cutoff, 3600.0f);
    EXPECT_EQ(processor.tone.air.cutoff, 3600.0f);
    EXPECT_EQ(processor.contour.bands[2].filter.cutoff, 3600.0f);
    EXPECT_EQ(processor.contour.bands[1].filter.cutoff, 330.0f);
    // At 48 kHz the same patch keeps its frequencies.
    EXPECT_EQ(create_mixbus_processor(48000, high).tone.presence.cutoff, 7500.0f);
}

TEST(MixbusProcessor, ParametersReachContourAndLimiter) {
    struct Case {
        const char* name;
        Patch patch;
        std::array<float, 3> depths;
        float limiter_gain_db;
        float ceiling_db;
        float link;
    };
    // Amount scales both depths and gain. At 150, BassControl 100 would give 100 * 1.5 * 0.0065 =
    // 0.975 and is capped at 0.81, while Gain 10 becomes 15 dB; at 50, Gain -12 becomes -6 dB. The
    // ceiling is not scaled but sits 0.25 dB below the parameter, so -3 gives -3.25.
    const Case cases[] = {
        {"defaults", default_patch(), {0, 0, 0}, 0.0f, -1.25f, 1.0f},
        {"depths scale with Amount and cap at 0.81",
         patch_with({{ParamId::Amount, 150}, {ParamId::BassControl, 100}, {ParamId::LowMidControl, 60},
                     {ParamId::HarshnessControl, 20}, {ParamId::Gain, 10}, {ParamId::Ceiling, -3}}),
         {0.81f, 60 * 1.5f * 0.0065f, 20 * 1.5f * 0.0065f}, 15.0f, -3.25f, 1.0f},
        {"contour off; the limiter gain ignores Limiter enabled",
         patch_with({{ParamId::Amount, 50}, {ParamId::BassControl, 100}, {ParamId::ContourEnabled, 0},
                     {ParamId::Gain, -12}, {ParamId::LimiterEnabled, 0}, {ParamId::StereoLink, 40}}),
         {0, 0, 0}, -6.0f, -1.25f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MixbusProcessor processor = create_mixbus_processor(44100, c.patch);
        for (int b = 0; b < kContourBandCount; ++b) EXPECT_FLOAT_EQ(processor.contour.bands[b].depth, c.depths[b]);
        const LimiterSettings& s = processor.limiter.settings;
        EXPECT_FLOAT_EQ(s.gain_db, c.limiter_gain_db);
        EXPECT_FLOAT_EQ(s.ceiling_db, c.ceiling_db);
        EXPECT_FLOAT_EQ(s.gain_link, c.link);
        // The single StereoLink parameter, as a fraction, feeds both links.
        EXPECT_FLOAT_EQ(s.release_link, c.link);
        // Sensitivity and shape are the same in every case, whatever the patch holds.
        EXPECT_EQ(s.release_sensitivity, 0.35f);
        EXPECT_EQ(s.shape, 0.65f);
        EXPECT_EQ(s.release_ms, patch_value(c.patch, ParamId::LimiterRelease));
        EXPECT_EQ(s.hold_ms, patch_value(c.patch, ParamId::Hold));
    }
}

TEST(MixbusProcessor, InputIsSanitisedBeforeTheChain) {
    MixbusProcessor processor = create_mixbus_processor(48000, patch_with({{ParamId::Bypass, 1}}));
    const Frames input = {{200.0f, std::nanf("")}, {-1e30f, 0.5f}, {-std::numeric_limits<float>::infinity(), 128.0f}};
    for (const StereoFrame& f : input) process_mixbus_frame(processor, f, false);
    Frames dry;
    // The three frames went in first, so the 384 silent ones bring them out at the very end: the
    // first appears after 381 of them, at index 381.
    for (int n = 0; n < MIXBUS_LATENCY; ++n) {
        process_mixbus_frame(processor, {}, false);
        dry.push_back(delayed_dry_frame(processor));
    }
    // Finite values are clamped to ±128, but NaN and infinity become 0, so minus infinity does not
    // turn into -128. A value of exactly 128 passes unchanged.
    EXPECT_EQ(dry[MIXBUS_LATENCY - 3], (StereoFrame{128.0f, 0.0f}));
    EXPECT_EQ(dry[MIXBUS_LATENCY - 2], (StereoFrame{-128.0f, 0.5f}));
    EXPECT_EQ(dry[MIXBUS_LATENCY - 1], (StereoFrame{0.0f, 128.0f}));
    EXPECT_EQ(last_output_frame(processor), dry.back());
}

TEST(MixbusProcessor, DynamicsOutputPeakIsTheDelayedLargerMagnitude) {
    MixbusProcessor processor = create_mixbus_processor(48000, transparent_patch());
    const Frames input = {{0.25f, -0.75f}, {-0.5f, 0.125f}};
    Frames padded = input;
    // The added frames are silent and only push the two real ones out.
    padded.resize(MIXBUS_LATENCY + input.size());
    std::vector<float> peaks;
    for (const StereoFrame& f : padded) {
        process_mixbus_frame(processor, f, false);
        peaks.push_back(dynamics_output_peak(processor));
    }
    EXPECT_EQ(peaks[MIXBUS_LATENCY - 1], 0.0f);
    // The larger magnitude of 0.25 and -0.75, with the sign dropped.
    EXPECT_EQ(peaks[MIXBUS_LATENCY], 0.75f);
    EXPECT_EQ(peaks[MIXBUS_LATENCY + 1], 0.5f);
}

}  // namespace
}  // namespace veltrane
