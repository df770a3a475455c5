#pragma once
// What Mix Assist works from: a compact summary of the loaded track or of the live input. Mid and side
// energy in 48 bands, loudness, true peak, a typical peak that ignores the loudest 5 % of the blocks, and
// the learned tonal fit when the spectrum allows one.

#include <cstdint>
#include <optional>

#include "engine/analysis/spectrum_frame.h"
#include "engine/assist/tonal_features.h"
#include "engine/assist/tonal_fit.h"

namespace veltrane {

struct ReferenceProfile {
    std::optional<TonalFit> fit;
    uint32_t rate = 0;
    MidSideBands bands{};
    float loudness = 0.0f;      // LUFS, -60..30
    float true_peak = 0.0f;     // dBTP, -65..36
    float typical_peak = 0.0f;  // dB, never above true_peak

    friend bool operator==(const ReferenceProfile&, const ReferenceProfile&) = default;
};

// None unless the rate lies within 8,000..384,000, a tone level lies above -75 dB, the loudness and the
// true peak lie within their ranges, the correlation is finite and the spectrum is usable. A peak
// estimate that is not finite or lies above the true peak is replaced by the true peak.
std::optional<ReferenceProfile> build_reference_profile(uint32_t rate, const SpectrumFrame& frame, float loudness,
                                                        float true_peak, float peak_estimate);

}  // namespace veltrane
