#pragma once
// Test support: the chain's tone stage measured with steady sines, for the views that draw its curve.

#include <vector>

#include "base/test_support/steady_tones.h"
#include "core/mixbus/patch.h"
#include "core/mixbus/stage_support.h"
#include "core/mixbus/tone_stage.h"

namespace veltrane {

// The tone stage's gain (dB) on the patch at each tone of the set, measured on a steady mix of all of them
// after a quarter second of settling.
inline std::vector<double> measured_tone_gains(const Patch& patch, const steady_tones::ToneSet& tones) {
    using namespace steady_tones;
    const size_t length = tones.window + static_cast<size_t>(tones.rate / 4.0);
    const std::vector<float> x = tone_signal(tones, 0.02, length);
    std::vector<float> y(length);
    const GlidedValues values = patch_values_by_id(patch);
    ToneStage stage = new_tone_stage(static_cast<float>(tones.rate));
    set_tone_stage(stage, values, stage_amount(values, ParamId::ToneEnabled));
    for (size_t n = 0; n < length; ++n) y[n] = process_tone_frame(stage, {0.0f, x[n]}).right;
    std::vector<double> gains;
    for (double f : tones.frequencies) {
        gains.push_back(gain_db(tone_phasor(y, f, tones.rate, tones.window) / tone_phasor(x, f, tones.rate, tones.window)));
    }
    return gains;
}

}  // namespace veltrane
