/*
 * Splits each frame into mid and side, filters and scales only the side, then rebuilds left and
 * right with a balance gain on each. Setting the stage turns glided values into gains and a
 * crossover cutoff, which the frame function uses as they are. The side meets the mono-bass
 * high-pass first, then the air shelf, then width. Both filters carry state from frame to frame,
 * so frames must arrive in order.
 */
#include "core/mixbus/stereo_stage.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace veltrane {
namespace {

constexpr float kSideAirFrequency = 6500.0f;

}  // namespace

StereoStage new_stereo_stage(float rate) {
    StereoStage stage;
    stage.mono_bass = new_state_variable_filter(rate);
    stage.side_air = new_state_variable_filter(rate);
    set_state_variable_filter(stage.side_air, kSideAirFrequency, kButterworthQ);
    return stage;
}

void set_stereo_stage(StereoStage& stage, const GlidedValues& values, float t) {
    t = sanitize_amount(t);
    const float mono_bass = stage_value(values, ParamId::MonoBass);
    set_state_variable_filter(stage.mono_bass, mono_bass, kButterworthQ);
    // The filter's cutoff stops at 20 Hz, so lower values fade the mix instead: 10 at t = 1 gives
    // 0.5. t is capped at 1 because a larger mix would invert the side's lows.
    stage.mono_bass_mix = std::min(t, 1.0f) * std::min(mono_bass / 20.0f, 1.0f);
    // With t = 1.5 a width of 0 would reach −0.5 and swap the channels' side signal; the floor
    // stops it at mono.
    stage.width = std::max((stage_value(values, ParamId::Width) / 100.0f - 1.0f) * t + 1.0f, 0.0f);
    // Balance only attenuates: d = 0.25 gives left 0.75 and leaves right at 1.
    const float d = clampf(stage_value(values, ParamId::Balance) / 100.0f * t, -1.0f, 1.0f);
    stage.balance_left = 1.0f - std::max(d, 0.0f);
    stage.balance_right = 1.0f + std::min(d, 0.0f);
    const float air = db_to_gain(stage_value(values, ParamId::SideAir) * t);
    stage.air_high_gain = air - 1.0f;
    // The Butterworth damping is √2, so the input is high + √2·band + low; adding these terms
    // yields A·high + √A·√2·band + low.
    stage.air_band_gain = (std::sqrt(air) - 1.0f) * kSqrt2;
}

namespace {

// The body of process_stereo_frame, with internal linkage so that process_stereo_frames can inline it.
StereoFrame stereo_frame(StereoStage& stage, StereoFrame frame) {
    const float left = finite_or_zero(frame.left);
    const float right = finite_or_zero(frame.right);
    const float side = (left - right) / 2.0f;
    const float side_high = tick_state_variable_filter(stage.mono_bass, side).high;
    const float side1 = side + stage.mono_bass_mix * (side_high - side);
    const FilterOutputs air = tick_state_variable_filter(stage.side_air, side1);
    const bool neutral = stage.mono_bass_mix == 0.0f && stage.width == 1.0f && stage.air_high_gain == 0.0f &&
                         stage.air_band_gain == 0.0f && stage.balance_left == 1.0f && stage.balance_right == 1.0f;
    // Returning here avoids the mid/side round trip, whose rounding could change the low bits.
    if (neutral) return {left, right};
    const float mid = (left + right) / 2.0f;
    const float side2 = stage.width * (side1 + stage.air_high_gain * air.high + stage.air_band_gain * air.band);
    return {(mid + side2) * stage.balance_left, (mid - side2) * stage.balance_right};
}

}  // namespace

StereoFrame process_stereo_frame(StereoStage& stage, StereoFrame frame) {
    return stereo_frame(stage, frame);
}

[[gnu::flatten]] void process_stereo_frames(StereoStage& stage, std::span<StereoFrame> frames) {
    run_on_local_copy(stage, frames, [](StereoStage& local, StereoFrame frame) { return stereo_frame(local, frame); });
}

}  // namespace veltrane
