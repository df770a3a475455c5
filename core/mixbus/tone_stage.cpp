#include "core/mixbus/tone_stage.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace veltrane {
namespace {

constexpr float kButterworthQ = 0.70710677f;
constexpr float kBodyQ = 0.82f;
constexpr float kPresenceQ = 0.97f;
constexpr float kSqrt2 = 1.41421356f;

void tune_pair(std::array<StateVariableFilter, 2>& pair, float cutoff, float q) {
    for (StateVariableFilter& filter : pair) set_state_variable_filter(filter, cutoff, q);
}

std::array<StateVariableFilter, 2> filter_pair(float rate) {
    return {new_state_variable_filter(rate), new_state_variable_filter(rate)};
}

}  // namespace

ToneStage new_tone_stage(float rate) {
    ToneStage stage;
    stage.low_cut = filter_pair(rate);
    stage.bass = filter_pair(rate);
    stage.body = filter_pair(rate);
    stage.presence = filter_pair(rate);
    stage.air = filter_pair(rate);
    const Patch defaults = default_patch();
    set_tone_stage(stage, patch_values_by_id(defaults), 1.0f);
    return stage;
}

void set_tone_stage(ToneStage& stage, const GlidedValues& values, float t) {
    t = sanitize_amount(t);
    const float low_cut = stage_value(values, ParamId::LowCut);
    tune_pair(stage.low_cut, low_cut, kButterworthQ);
    stage.low_cut_mix = std::min(t, 1.0f) * std::min(low_cut / 20.0f, 1.0f);

    tune_pair(stage.bass, stage_value(values, ParamId::BassFrequency), kButterworthQ);
    const float bass = db_to_gain(stage_value(values, ParamId::Bass) * t);
    stage.bass_low_gain = bass - 1.0f;
    stage.bass_band_gain = (std::sqrt(bass) - 1.0f) * kSqrt2;

    tune_pair(stage.body, stage_value(values, ParamId::BodyFrequency), kBodyQ);
    stage.body_gain = (db_to_gain(stage_value(values, ParamId::Body) * t) - 1.0f) / kBodyQ;

    tune_pair(stage.presence, stage_value(values, ParamId::PresenceFrequency), kPresenceQ);
    stage.presence_gain = (db_to_gain(stage_value(values, ParamId::Presence) * t) - 1.0f) / kPresenceQ;

    tune_pair(stage.air, kAirShelfFrequency, kButterworthQ);
    const float air = db_to_gain(stage_value(values, ParamId::Air) * t);
    stage.air_high_gain = air - 1.0f;
    stage.air_band_gain = (std::sqrt(air) - 1.0f) * kSqrt2;
}

float process_tone_channel(ToneStage& stage, int channel, float x) {
    const size_t c = channel == 0 ? 0 : 1;
    x = finite_or_zero(x);
    const FilterOutputs cut = tick_state_variable_filter(stage.low_cut[c], x);
    const float y1 = x + stage.low_cut_mix * (cut.high - x);
    const FilterOutputs bass = tick_state_variable_filter(stage.bass[c], y1);
    const float y2 = y1 + stage.bass_low_gain * bass.low + stage.bass_band_gain * bass.band;
    const FilterOutputs body = tick_state_variable_filter(stage.body[c], y2);
    const float y3 = y2 + stage.body_gain * body.band;
    const FilterOutputs presence = tick_state_variable_filter(stage.presence[c], y3);
    const float y4 = y3 + stage.presence_gain * presence.band;
    const FilterOutputs air = tick_state_variable_filter(stage.air[c], y4);
    return y4 + stage.air_high_gain * air.high + stage.air_band_gain * air.band;
}

void tone_response_curve(const Patch& patch, uint32_t rate, std::span<float> frequencies) {
    const float r = curve_rate(rate);
    ToneStage stage = new_tone_stage(r);
    const GlidedValues values = patch_values_by_id(patch);
    set_tone_stage(stage, values, stage_amount(values, ParamId::ToneEnabled));
    for (float& f : frequencies) {
        const double hz = clampf(f, 0.0f, 0.499f * r);
        // Each band is the combination of its filter's outputs that the stage forms; see process_tone_channel.
        const StateVariableFilter& cut = stage.low_cut[0];
        const double m = stage.low_cut_mix;
        double power = prototype_power(cut, hz, 1.0, (1.0 - m) * cut.k, 1.0 - m);
        const StateVariableFilter& bass = stage.bass[0];
        power *= prototype_power(bass, hz, 1.0, bass.k + stage.bass_band_gain, 1.0 + stage.bass_low_gain);
        const StateVariableFilter& body = stage.body[0];
        power *= prototype_power(body, hz, 1.0, body.k + stage.body_gain, 1.0);
        const StateVariableFilter& presence = stage.presence[0];
        power *= prototype_power(presence, hz, 1.0, presence.k + stage.presence_gain, 1.0);
        const StateVariableFilter& air = stage.air[0];
        power *= prototype_power(air, hz, 1.0 + stage.air_high_gain, air.k + stage.air_band_gain, 1.0);
        f = static_cast<float>(10.0 * std::log10(std::max(power, 1e-12)));
    }
}

}  // namespace veltrane
