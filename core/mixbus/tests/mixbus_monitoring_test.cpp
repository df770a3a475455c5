// The listening aids of the real-time path: mono, side, delta and the loudness-matched compare, each
// checked against the unmonitored output of an identical processor.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/loudness/tests/loudness_oracle.h"
#include "core/mixbus/mixbus_processor.h"
#include "core/mixbus/tests/mixbus_test_support.h"

namespace veltrane {
namespace {

using namespace veltrane::test;

constexpr uint32_t kMonitoringRate = 48000;

// Some of every stage, so that the processed signal differs from the dry one in level and image.
Patch coloured_patch() {
    return patch_with({{ParamId::Input, 3}, {ParamId::Bass, 4}, {ParamId::CompressionMix, 60},
                       {ParamId::SaturationMix, 40}, {ParamId::Width, 140}, {ParamId::Gain, 4}});
}

struct Expected {
    float left;
    float right;
};

TEST(MixbusMonitoring, EachModePlaysWhatItShouldOnceItsFadeSettles) {
    struct Mode {
        const char* name;
        bool compare;
        ListenMode listen;
        // From the unmonitored output y, the delayed dry frame and the match gain.
        Expected (*expected)(StereoFrame y, StereoFrame dry, float match);
    };
    const Mode modes[] = {
        {"mono", false, ListenMode::Mono,
         [](StereoFrame y, StereoFrame, float) { return Expected{(y.left + y.right) / 2, (y.left + y.right) / 2}; }},
        {"side", false, ListenMode::Side,
         [](StereoFrame y, StereoFrame, float) { return Expected{(y.left - y.right) / 2, (y.right - y.left) / 2}; }},
        {"delta", false, ListenMode::Delta,
         [](StereoFrame y, StereoFrame dry, float g) {
             return Expected{g * y.left - dry.left, g * y.right - dry.right};
         }},
        {"compare", true, ListenMode::Stereo,
         [](StereoFrame y, StereoFrame, float g) { return Expected{g * y.left, g * y.right}; }},
        {"compare with mono", true, ListenMode::Mono,
         [](StereoFrame y, StereoFrame, float g) {
             return Expected{g * (y.left + y.right) / 2, g * (y.left + y.right) / 2};
         }},
    };
    const Frames input = noise_at(kMonitoringRate * 2, 31, -14);
    const int switch_at = kMonitoringRate / 2;
    const int settled = switch_at + fade_frames(kMonitoringRate) - 1;
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        MixbusProcessor plain = create_mixbus_processor(kMonitoringRate, coloured_patch());
        MixbusProcessor monitored = create_mixbus_processor(kMonitoringRate, coloured_patch());
        for (int n = 0; n < static_cast<int>(input.size()); ++n) {
            if (n == switch_at) set_monitoring(monitored, mode.compare, mode.listen);
            const StereoFrame y = process_mixbus_frame(plain, input[n], true);
            const StereoFrame out = process_monitored_frame(monitored, input[n]);
            if (n < switch_at) {
                ASSERT_EQ(out, y) << "frame " << n;  // nothing monitored yet: the output untouched
            } else if (n >= settled) {
                const Expected e = mode.expected(y, delayed_dry_frame(monitored), monitored.match.gain);
                ASSERT_NEAR(out.left, e.left, 1e-6f) << "frame " << n;
                ASSERT_NEAR(out.right, e.right, 1e-6f) << "frame " << n;
            }
        }
        EXPECT_NE(monitored.match.gain, 1.0f);
    }
}

TEST(MixbusMonitoring, BeforeTheStartTheWeightsJump) {
    MixbusProcessor processor = create_mixbus_processor(kMonitoringRate, coloured_patch());
    set_monitoring(processor, false, ListenMode::Mono);
    EXPECT_EQ(processor.monitor.mono, 1.0);
    const Frames input = noise_at(4000, 32, -14);
    const Frames out = run_monitored(processor, input);
    for (int n = MIXBUS_LATENCY; n < static_cast<int>(out.size()); ++n) {
        ASSERT_NEAR(out[n].left, out[n].right, 1e-6f) << "frame " << n;
    }
    // After the start the next choice fades.
    set_monitoring(processor, false, ListenMode::Stereo);
    process_monitored_frame(processor, input[0]);
    EXPECT_GT(processor.monitor.mono, 0.9);
    EXPECT_LT(processor.monitor.mono, 1.0);
}

// A mix made 6 dB louder by Input plays at the dry loudness once the compare has had a second to match.
TEST(MixbusMonitoring, CompareMatchesTheDryLoudness) {
    for (uint32_t rate : {44100u, 48000u}) {
        SCOPED_TRACE(rate);
        const Patch louder = patch_with({{ParamId::Input, 6}, {ParamId::LimiterEnabled, 0}});
        MixbusProcessor processor = create_mixbus_processor(rate, louder);
        set_monitoring(processor, true, ListenMode::Stereo);
        // A low-level mix: noise with a low tone under it, around −30 dBFS.
        const int frames = static_cast<int>(rate) * 4;
        const Frames input = mixed(noise_at(frames, 33, -32), sine(frames, rate, 110.0, 0.03f, 0.8f));
        const Frames out = run_monitored(processor, input);

        std::vector<float> dry, monitored;
        for (size_t n = rate + MIXBUS_LATENCY; n < out.size(); ++n) {
            const StereoFrame x = delayed(input, static_cast<int>(n));
            dry.insert(dry.end(), {x.left, x.right});
            monitored.insert(monitored.end(), {out[n].left, out[n].right});
        }
        EXPECT_NEAR(ebur128_integrated(rate, monitored), ebur128_integrated(rate, dry), 0.1);
        EXPECT_NEAR(meter_snapshot(processor).match_gain, -6.0f, 0.1f);
    }
}

TEST(MixbusMonitoring, MatchGainMovesOnlyAboveThePowerFloorAndStaysInRange) {
    struct Case {
        const char* name;
        Patch patch;
        double input_db;
        float expected_gain;
    };
    const Case cases[] = {
        {"dry below the floor", patch_with({{ParamId::Input, 24}, {ParamId::LimiterEnabled, 0}}), -100, 1.0f},
        {"24 dB quieter asks for more than +12 dB", patch_with({{ParamId::Input, -24}}), -12, kMatchGainMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixbusProcessor processor = create_mixbus_processor(kMonitoringRate, c.patch);
        run_chain(processor, noise_at(kMonitoringRate * 4, 34, c.input_db), true);
        // The float smoother stalls within a few ulps·(1/c) of its target, a few thousandths of a dB.
        EXPECT_NEAR(processor.match.gain, c.expected_gain, 1e-3f);
        EXPECT_LE(processor.match.gain, kMatchGainMax);
    }
}

}  // namespace
}  // namespace veltrane
