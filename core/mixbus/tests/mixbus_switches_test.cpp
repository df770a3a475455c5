// Bypass and Limiter enabled: each switch fades linearly over 6 ms between two signals that are both
// always computed, so a switch never restarts a stage. Checked against processors that never switch.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "core/mixbus/mixbus_processor.h"
#include "core/mixbus/tests/mixbus_test_support.h"

namespace veltrane {
namespace {

using namespace veltrane::test;

// The patch is taken by value, so the caller's copy keeps its own setting.
Patch with_switch(Patch patch, ParamId id, bool on) {
    set_patch_value(patch, id, on ? 1.0f : 0.0f);
    return patch;
}

// The weight w with out = from + (to − from)·w, read back where the two signals differ clearly.
void expect_linear_fade(const StereoFrame& out, const StereoFrame& from, const StereoFrame& to, double expected_weight,
                        int n) {
    for (auto [o, a, b] : {std::tuple{out.left, from.left, to.left}, std::tuple{out.right, from.right, to.right}}) {
        // Where the two signals nearly meet, the division would magnify float rounding past the
        // tolerance. From a gap of 0.01 up, an error of 1e-7 in the output moves w by no more than
        // 1e-5.
        if (std::fabs(b - a) < 1e-2f) continue;
        const double w = (static_cast<double>(o) - a) / (static_cast<double>(b) - a);
        // A failed ASSERT returns from this helper only; the loop in check_switch goes on to its
        // next check.
        ASSERT_NEAR(w, expected_weight, 1e-4) << "frame " << n;
    }
}

struct SwitchCase {
    const char* name;
    ParamId id;
    Patch base;    // the switch off
    bool starts_on;
    Frames input;
};

// Runs a processor that switches at `first` and back at `second` beside two that hold each setting.
void check_switch(const SwitchCase& c, uint32_t rate) {
    const Patch off = with_switch(c.base, c.id, false);
    const Patch on = with_switch(c.base, c.id, true);
    const Patch& start = c.starts_on ? on : off;
    const Patch& other = c.starts_on ? off : on;
    MixbusProcessor held_start = create_mixbus_processor(rate, start);
    MixbusProcessor held_other = create_mixbus_processor(rate, other);
    MixbusProcessor switched = create_mixbus_processor(rate, start);

    const int fade = fade_frames(rate);
    // At 48000 Hz the step is 1/288 and the fade takes 288 frames. At 44100 Hz it is 1/264.6: the
    // 264th frame has weight 264/264.6 ≈ 0.998 and the 265th is the first to reach 1, which is why
    // fade_frames rounds up.
    const double step = 500.0 / (3.0 * rate);  // 1/(0.006·rate)
    // The first switch waits until three latencies of input have gone in. The second leaves 2001
    // settled frames, from first + fade − 1 on, to compare with the other setting.
    const int first = 3 * MIXBUS_LATENCY + 5;
    const int second = first + fade + 2000;
    for (int n = 0; n < static_cast<int>(c.input.size()); ++n) {
        if (n == first) set_target_patch(switched, other);
        if (n == second) set_target_patch(switched, start);
        // All three processors take every frame, so their state has the same input history
        // whenever they are compared.
        const StereoFrame a = process_mixbus_frame(held_start, c.input[n], false);
        const StereoFrame b = process_mixbus_frame(held_other, c.input[n], false);
        const StereoFrame out = process_mixbus_frame(switched, c.input[n], false);
        if (n < first) {
            ASSERT_EQ(out, a) << "frame " << n;
        } else if (n < first + fade - 1) {
            // The patch changes before the frame is processed, so frame `first` already carries
            // one step; hence the + 1.
            expect_linear_fade(out, a, b, (n - first + 1) * step, n);
            ASSERT_FALSE(out == b) << "the fade ended early, at frame " << n;
        } else if (n < second) {
            ASSERT_EQ(out, b) << "frame " << n;
        } else if (n < second + fade - 1) {
            // On the way back only an early arrival is tested; the weights are measured on the
            // first fade.
            ASSERT_FALSE(out == a) << "the fade back ended early, at frame " << n;
        } else {
            // Back where it started, bit for bit: nothing was restarted by either switch.
            ASSERT_EQ(out, a) << "frame " << n;
        }
    }
}

TEST(MixbusSwitches, BypassAndLimiterFadeLinearlyOver6Ms) {
    for (uint32_t rate : kTestRates) {
        const int frames = 3 * MIXBUS_LATENCY + 2 * fade_frames(rate) + 4000;
        // The two settings of a case must give clearly different signals: otherwise
        // expect_linear_fade skips the samples and the ASSERT_FALSE checks fail. The gains, the
        // width and the noise levels are there for that.
        const SwitchCase cases[] = {
            {"bypass", ParamId::Bypass, patch_with({{ParamId::Input, 6}, {ParamId::Width, 160}}), false,
             noise_at(frames, 21, -20)},
            {"bypass off", ParamId::Bypass, patch_with({{ParamId::Input, 6}, {ParamId::Width, 160}}), true,
             noise_at(frames, 22, -20)},
            {"limiter off", ParamId::LimiterEnabled, patch_with({{ParamId::Gain, 12}}), true,
             noise_at(frames, 23, -8)},
            {"limiter on", ParamId::LimiterEnabled, patch_with({{ParamId::Gain, 12}}), false,
             noise_at(frames, 24, -8)},
        };
        for (const SwitchCase& c : cases) {
            SCOPED_TRACE(std::to_string(rate) + " Hz, " + c.name);
            check_switch(c, rate);
        }
    }
}

TEST(MixbusSwitches, FullBypassIsTheDryFrameAndSkipsMonitoring) {
    constexpr uint32_t kRate = 44100;
    const Patch processed = patch_with({{ParamId::Input, 6}, {ParamId::Drive, 18}, {ParamId::SaturationMix, 80}});
    MixbusProcessor processor = create_mixbus_processor(kRate, processed);
    // With Side listening and the loudness match on, monitoring still applied at full bypass would
    // show as a difference from the dry frame.
    set_monitoring(processor, true, ListenMode::Side);
    const Frames input = noise_at(20000, 5, -12);
    const int switch_at = 5000;
    for (int n = 0; n < static_cast<int>(input.size()); ++n) {
        if (n == switch_at) set_target_patch(processor, with_switch(processed, ParamId::Bypass, true));
        const StereoFrame out = process_monitored_frame(processor, input[n]);
        // At 44100 Hz the fade takes 265 frames, so frame 5264 is the first at full bypass.
        if (n >= switch_at + fade_frames(kRate) - 1) {
            ASSERT_EQ(processor.bypass_weight, 1.0);
            ASSERT_EQ(out, delayed(input, n)) << "frame " << n;
            ASSERT_EQ(delayed_dry_frame(processor), delayed(input, n));
        } else if (n > MIXBUS_LATENCY) {
            // Earlier outputs are compared with nothing, because the delayed input is still
            // silence there and could match by chance. The check also covers the fade up to its
            // last partial frame.
            ASSERT_FALSE(out == delayed(input, n)) << "frame " << n;
        }
    }
}

}  // namespace
}  // namespace veltrane
