/*
 * Takes the level differences between two spectra band by band, removes their mean so that a plain
 * loudness offset does not count, and writes the scaled remainder as tone gains into a copy of the
 * patch.
 */
#include "engine/assist/tone_match.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/numbers.h"

namespace veltrane {
namespace {

constexpr float kMatchSilenceDb = -75.0f;
constexpr std::array<ParamId, kToneBands> kToneGains{ParamId::Bass, ParamId::Body, ParamId::Presence, ParamId::Air};

bool all_silent(const SpectrumFrame& frame) {
    return std::all_of(frame.tone_levels.begin(), frame.tone_levels.end(), [](float db) { return db <= kMatchSilenceDb; });
}

}  // namespace

std::optional<Patch> compare_band_levels(const SpectrumFrame& first, const SpectrumFrame& second, const Patch& patch) {
    if (all_silent(first) || all_silent(second)) return std::nullopt;
    std::array<float, kToneBands> differences{};
    for (int t = 0; t < kToneBands; ++t) {
        const float a = first.tone_levels[t];
        const float e = second.tone_levels[t];
        // The zero still enters the mean: differences of 4, 4, 4 and 0 for a silent band average
        // 3, so that band gets -3 * 0.63 = -1.89 dB.
        differences[t] = std::min(a, e) < kMatchSilenceDb ? 0.0f : std::clamp(e - a, -30.0f, 30.0f);  // a NaN stays NaN
    }
    const float mean = (differences[0] + differences[1] + differences[2] + differences[3]) * 0.25f;
    Patch matched = patch;
    for (int t = 0; t < kToneBands; ++t) {
        const float gain = (differences[t] - mean) * 0.63f;
        // One NaN difference makes the mean NaN, so all four gains then become 0.
        set_patch_value(matched, kToneGains[t], std::isnan(gain) ? 0.0f : clampf(gain, -4.0f, 4.0f));
    }
    set_patch_value(matched, ParamId::ToneEnabled, 1.0f);
    return matched;
}

}  // namespace veltrane
