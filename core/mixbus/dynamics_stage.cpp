#include "core/mixbus/dynamics_stage.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace veltrane {
namespace {

constexpr float kSidechainQ = 0.65f;
// How far below the knee the quiet bound lies: far more than the rounding of the level in dB, so that the
// compressor's gain under the bound is exactly what the full computation gives.
constexpr double kQuietMarginDb = 0.01;

// The dB by which a detector level lies over the threshold, through a 6 dB soft knee.
float knee_over(float level_db, float threshold_db) {
    const float o = level_db - threshold_db;
    if (o < -3.0f) return 0.0f;
    if (o <= 3.0f) return (o + 3.0f) * (o + 3.0f) / 12.0f;
    return o;
}

// 10^(db/20); the common 0 dB, where the compressor rests below its knee and the shaper between
// attacks, gives 1 without the power (which is exactly 1 there too).
float gain_of_db(float db) { return db == 0.0f ? 1.0f : std::pow(10.0f, db / 20.0f); }

float level_db_of_power(float mean_square) {
    return 20.0f * std::log10(std::max(std::sqrt(mean_square), 1e-6f));
}

}  // namespace

DynamicsStage new_dynamics_stage(float rate) {
    DynamicsStage stage;
    stage.sidechain = new_stereo_state_variable_filter(rate);
    stage.rate = stage.sidechain.rate;
    stage.fast_coef = one_pole_coefficient(1.9f, stage.rate);
    stage.slow_coef = one_pole_coefficient(35.0f, stage.rate);
    stage.detector_coef = one_pole_coefficient(4.0f, stage.rate);
    set_dynamics_stage(stage, patch_values_by_id(default_patch()), 1.0f);
    return stage;
}

void set_dynamics_stage(DynamicsStage& stage, const GlidedValues& values, float t) {
    t = sanitize_amount(t);
    set_state_variable_filter(stage.sidechain, stage_value(values, ParamId::SidechainLowCut), kSidechainQ);
    stage.attack_coef = one_pole_coefficient(stage_value(values, ParamId::Attack), stage.rate);
    stage.release_coef = one_pole_coefficient(stage_value(values, ParamId::Release), stage.rate);
    stage.slope = 1.0f - 1.0f / stage_value(values, ParamId::Ratio);
    stage.threshold = stage_value(values, ParamId::Threshold);
    stage.quiet_power = static_cast<float>(std::pow(10.0, (stage.threshold - 3.0 - kQuietMarginDb) / 10.0));
    stage.mix = std::min(stage_value(values, ParamId::CompressionMix) / 100.0f * t, 1.0f);
    stage.transient_amount = t * stage_value(values, ParamId::Transients) / 100.0f;
}

StereoFrame process_dynamics_frame(DynamicsStage& stage, StereoFrame frame) {
    const float left = finite_or_zero(frame.left);
    const float right = finite_or_zero(frame.right);
    const FloatLanes high = tick_state_variable_filter(stage.sidechain, stereo_lanes(left, right)).high;
    const float e = max_magnitude(high);

    stage.detector += (e * e - stage.detector) * stage.detector_coef;
    // Under the quiet bound the level lies below the knee and the compressor rests: no logarithm is needed.
    const float over =
        stage.detector < stage.quiet_power ? 0.0f : knee_over(level_db_of_power(stage.detector), stage.threshold);
    const float target = gain_of_db(-over * stage.slope);
    stage.gain += (target - stage.gain) * (target < stage.gain ? stage.attack_coef : stage.release_coef);
    stage.mixed_gain = 1.0f + (stage.gain - 1.0f) * stage.mix;

    stage.fast_env += (e - stage.fast_env) * stage.fast_coef;
    stage.slow_env += (e - stage.slow_env) * stage.slow_coef;
    const float r = clampf((stage.fast_env - stage.slow_env) / (stage.slow_env + 0.024f), 0.0f, 1.5f);
    const float transient_gain = gain_of_db(r * stage.transient_amount * 4.0f);

    const float gain = transient_gain * stage.mixed_gain;
    return {left * gain, right * gain};
}

float dynamics_transfer_gain(const Patch& patch, float level_in_db) {
    if (patch_value(patch, ParamId::DynamicsEnabled) == 0.0f || patch_value(patch, ParamId::Bypass) != 0.0f)
        return level_in_db;
    const GlidedValues values = patch_values_by_id(patch);
    const float over = knee_over(level_in_db, stage_value(values, ParamId::Threshold));
    const float slope = 1.0f - 1.0f / stage_value(values, ParamId::Ratio);
    const float mix = clampf(stage_value(values, ParamId::Amount) * stage_value(values, ParamId::CompressionMix) * 1e-4f,
                             0.0f, 1.0f);
    const float g = 1.0f + (gain_of_db(-over * slope) - 1.0f) * mix;
    return level_in_db + 20.0f * std::log10(std::max(g, 1e-6f));
}

}  // namespace veltrane
