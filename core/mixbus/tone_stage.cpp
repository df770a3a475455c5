/*
 * Runs stereo frames through five filters in series and works out the same chain's response in dB.
 * set_tone_stage turns patch values into filter tunings and mix gains kept in ToneStage;
 * tone_frame then reads those gains and advances the filter memories, each band taking the
 * previous band's output. tone_response_curve sets up its own stage through the same setter, so
 * the curve follows the gains the audio uses and disturbs no playing stage.
 */
#include "core/mixbus/tone_stage.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace veltrane {
namespace {

// Each Q both tunes its bell and divides its gain in set_tone_stage, so the two uses must stay
// equal.
constexpr float kBodyQ = 0.82f;
constexpr float kPresenceQ = 0.97f;

}  // namespace

ToneStage new_tone_stage(float rate) {
    ToneStage stage;
    stage.low_cut = new_stereo_state_variable_filter(rate);
    stage.bass = new_stereo_state_variable_filter(rate);
    stage.body = new_stereo_state_variable_filter(rate);
    stage.presence = new_stereo_state_variable_filter(rate);
    stage.air = new_stereo_state_variable_filter(rate);
    const Patch defaults = default_patch();
    set_tone_stage(stage, patch_values_by_id(defaults), 1.0f);
    return stage;
}

void set_tone_stage(ToneStage& stage, const GlidedValues& values, float t) {
    t = sanitize_amount(t);
    const float low_cut = stage_value(values, ParamId::LowCut);
    set_state_variable_filter(stage.low_cut, low_cut, kButterworthQ);
    // Fades the cut out below 20 Hz: 10 Hz at t = 1 gives a mix of 0.5. The cap at 1 matters when
    // t reaches 1.5, where a larger mix would overshoot the filtered signal.
    stage.low_cut_mix = std::min(t, 1.0f) * std::min(low_cut / 20.0f, 1.0f);

    set_state_variable_filter(stage.bass, stage_value(values, ParamId::BassFrequency), kButterworthQ);
    // t scales decibels, not linear gain: +6 dB at t = 0.5 becomes +3 dB.
    const float bass = db_to_gain(stage_value(values, ParamId::Bass) * t);
    stage.bass_low_gain = bass - 1.0f;
    stage.bass_band_gain = (std::sqrt(bass) - 1.0f) * kSqrt2;

    set_state_variable_filter(stage.body, stage_value(values, ParamId::BodyFrequency), kBodyQ);
    // The band output peaks at Q times the input, so dividing by Q makes the gain at the centre
    // exactly G.
    stage.body_gain = (db_to_gain(stage_value(values, ParamId::Body) * t) - 1.0f) / kBodyQ;

    set_state_variable_filter(stage.presence, stage_value(values, ParamId::PresenceFrequency), kPresenceQ);
    stage.presence_gain = (db_to_gain(stage_value(values, ParamId::Presence) * t) - 1.0f) / kPresenceQ;

    set_state_variable_filter(stage.air, kAirShelfFrequency, kButterworthQ);
    const float air = db_to_gain(stage_value(values, ParamId::Air) * t);
    stage.air_high_gain = air - 1.0f;
    stage.air_band_gain = (std::sqrt(air) - 1.0f) * kSqrt2;
}

namespace {

// The body of process_tone_frame, with internal linkage so that process_tone_frames can inline it.
StereoFrame tone_frame(ToneStage& stage, StereoFrame frame) {
    // A NaN let into the recursive filters would stay in their memories and spoil later frames.
    const FloatLanes x = stereo_lanes(finite_or_zero(frame.left), finite_or_zero(frame.right));
    const StereoFilterOutputs cut = tick_state_variable_filter(stage.low_cut, x);
    // Crossfade from the dry signal (mix 0) to the high-pass output (mix 1).
    const FloatLanes y1 = x + stage.low_cut_mix * (cut.high - x);
    const StereoFilterOutputs bass = tick_state_variable_filter(stage.bass, y1);
    const FloatLanes y2 = y1 + stage.bass_low_gain * bass.low + stage.bass_band_gain * bass.band;
    const StereoFilterOutputs body = tick_state_variable_filter(stage.body, y2);
    const FloatLanes y3 = y2 + stage.body_gain * body.band;
    const StereoFilterOutputs presence = tick_state_variable_filter(stage.presence, y3);
    const FloatLanes y4 = y3 + stage.presence_gain * presence.band;
    const StereoFilterOutputs air = tick_state_variable_filter(stage.air, y4);
    const FloatLanes y5 = y4 + stage.air_high_gain * air.high + stage.air_band_gain * air.band;
    return {y5[0], y5[1]};
}

}  // namespace

StereoFrame process_tone_frame(ToneStage& stage, StereoFrame frame) {
    return tone_frame(stage, frame);
}

[[gnu::flatten]] void process_tone_frames(ToneStage& stage, std::span<StereoFrame> frames) {
    run_on_local_copy(stage, frames, [](ToneStage& local, StereoFrame frame) { return tone_frame(local, frame); });
}

void tone_response_curve(const Patch& patch, uint32_t rate, std::span<float> frequencies) {
    const float r = curve_rate(rate);
    ToneStage stage = new_tone_stage(r);
    const GlidedValues values = patch_values_by_id(patch);
    set_tone_stage(stage, values, stage_amount(values, ParamId::ToneEnabled));
    for (float& f : frequencies) {
        const double hz = clampf(f, 0.0f, 0.499f * r);
        // Each band is the combination of its filter's outputs that the stage forms; see process_tone_frame.
        const FilterTuning& cut = stage.low_cut;
        const double m = stage.low_cut_mix;
        // The last three arguments weigh the s², s and constant terms. The dry signal holds all
        // three and the high-pass only s², so the crossfade scales the other two by 1 − m.
        double power = prototype_power(cut, hz, 1.0, (1.0 - m) * cut.k, 1.0 - m);
        const FilterTuning& bass = stage.bass;
        power *= prototype_power(bass, hz, 1.0, bass.k + stage.bass_band_gain, 1.0 + stage.bass_low_gain);
        const FilterTuning& body = stage.body;
        power *= prototype_power(body, hz, 1.0, body.k + stage.body_gain, 1.0);
        const FilterTuning& presence = stage.presence;
        power *= prototype_power(presence, hz, 1.0, presence.k + stage.presence_gain, 1.0);
        const FilterTuning& air = stage.air;
        power *= prototype_power(air, hz, 1.0 + stage.air_high_gain, air.k + stage.air_band_gain, 1.0);
        // Bands in series multiply, and power takes 10·log10. The floor stops at −120 dB and
        // avoids the logarithm of 0.
        f = static_cast<float>(10.0 * std::log10(std::max(power, 1e-12)));
    }
}

}  // namespace veltrane
