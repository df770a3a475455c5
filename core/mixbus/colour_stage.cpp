#include "core/mixbus/colour_stage.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/numbers.h"

namespace veltrane {
namespace {

constexpr float kResidueCutoff = 173.0f;
constexpr int kProfilePasses = 24;

float finite_or(float x, float fallback) { return std::isfinite(x) ? x : fallback; }

// The harmonics the curve adds to the input x of each channel (lanes 0 and 1; lanes 2 and 3 come out 0).
FloatLanes colour_residue(ColourStage& stage, FloatLanes x) {
    const FloatLanes p = stage.previous_input;
    stage.previous_input = x;
    // Both ends of each channel's step in one register, [x left, x right, p left, p right], so one square
    // root serves all four; the lanes then pair up as (u1 + u0) and (√(u1² + 1) + √(u0² + 1)) per channel.
    const FloatLanes u = __builtin_shufflevector(x, p, 0, 1, 4, 5) * stage.drive + stage.bias;
    const FloatLanes root = _mm_sqrt_ps(u * u + 1.0f);
    const FloatLanes u_sum = u + __builtin_shufflevector(u, u, 2, 3, 0, 1);
    const FloatLanes root_sum = root + __builtin_shufflevector(root, root, 2, 3, 0, 1);
    // The curve u/√(1 + u²) shaped through its antiderivative √(u² + 1): this is the exact difference
    // quotient between u0 and u1, written without dividing by u1 − u0.
    const FloatLanes q = u_sum / root_sum;
    // The shaper delays by half a sample, so the clean signal it is compared with is the average of both.
    const FloatLanes residue = (q - stage.bias_offset) * stage.normaliser - (x + p) / 2.0f;
    return __builtin_shufflevector(residue, FloatLanes{}, 0, 1, 4, 5);
}

}  // namespace

ColourStage new_colour_stage(float rate) {
    ColourStage stage;
    stage.residue_filter = new_stereo_state_variable_filter(rate);
    set_state_variable_filter(stage.residue_filter, kResidueCutoff, kButterworthQ);
    return stage;
}

ColourSettings colour_settings(const GlidedValues& values) {
    ColourSettings settings;
    settings.drive = db_to_gain(stage_value(values, ParamId::Drive));
    settings.bias = stage_value(values, ParamId::Asymmetry) * 0.003f;
    settings.mix = std::min(stage_value(values, ParamId::ColourEnabled) * stage_value(values, ParamId::Amount) *
                                stage_value(values, ParamId::SaturationMix) * 1e-4f,
                            1.0f);
    return settings;
}

void set_colour_stage(ColourStage& stage, const ColourSettings& settings) {
    stage.drive = clampf(finite_or(settings.drive, 1.0f), 1.0f, 16.0f);
    stage.bias = clampf(finite_or(settings.bias, 0.0f), 0.0f, 0.3f);
    stage.mix = clampf(finite_or(settings.mix, 0.0f), 0.0f, 1.0f);
    const float spread = stage.bias * stage.bias + 1.0f;
    stage.bias_offset = stage.bias / std::sqrt(spread);
    stage.normaliser = spread * std::sqrt(spread) / stage.drive;
}

namespace {

// The body of process_colour_frame, with internal linkage so that process_colour_frames can inline it.
StereoFrame colour_frame(ColourStage& stage, StereoFrame frame) {
    const FloatLanes x = stereo_lanes(finite_or_zero(frame.left), finite_or_zero(frame.right));
    const FloatLanes residue = colour_residue(stage, x);
    const FloatLanes y = x + tick_state_variable_filter(stage.residue_filter, residue).high * stage.mix;
    return {y[0], y[1]};
}

}  // namespace

StereoFrame process_colour_frame(ColourStage& stage, StereoFrame frame) {
    return colour_frame(stage, frame);
}

[[gnu::flatten]] void process_colour_frames(ColourStage& stage, std::span<StereoFrame> frames) {
    run_on_local_copy(stage, frames, [](ColourStage& local, StereoFrame frame) { return colour_frame(local, frame); });
}

ColourProfile colour_harmonic_profile(const Patch& patch, uint32_t rate, float level_db) {
    ColourProfile profile;
    profile.level = std::isfinite(level_db) ? clampf(level_db, -72.0f, 24.0f) : -9.0f;
    const float r = curve_rate(rate);
    const float amplitude = db_to_gain(profile.level);
    for (int i = 0; i < kColourProfileLength; ++i)
        profile.input[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kColourProfileLength));

    const bool coloured = patch_value(patch, ParamId::Bypass) == 0.0f && patch_value(patch, ParamId::ColourEnabled) != 0.0f;
    if (coloured) {
        ColourStage stage = new_colour_stage(r);
        set_colour_stage(stage, colour_settings(patch_values_by_id(patch)));
        for (int pass = 0; pass < kProfilePasses; ++pass)
            for (int i = 0; i < kColourProfileLength; ++i)
                profile.output[i] = process_colour_frame(stage, {profile.input[i], profile.input[i]}).left;
    } else {
        profile.output = profile.input;
    }

    for (int h = 1; h <= kColourProfileHarmonics; ++h) {
        double re = 0.0;
        double im = 0.0;
        for (int i = 0; i < kColourProfileLength; ++i) {
            const double phase = 2.0 * std::numbers::pi * h * i / kColourProfileLength;
            re += profile.output[i] * std::cos(phase);
            im += profile.output[i] * std::sin(phase);
        }
        const double level = std::sqrt(re * re + im * im) / (kColourProfileLength / 2);
        profile.harmonics[h - 1] = static_cast<float>(20.0 * std::log10(std::max(level, 1e-6)));
    }
    profile.fundamental = r / kColourProfileLength;
    return profile;
}

}  // namespace veltrane
