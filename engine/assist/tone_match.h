#pragma once
// Tone match: the tone-stage gains that move the first spectrum's balance toward the second's.

#include <optional>

#include "core/mixbus/patch.h"
#include "engine/analysis/spectrum_frame.h"

namespace veltrane {

// A copy of `patch` with Bass, Body, Presence and Air set from the differences of the four tone levels
// around their mean (× 0.63, within ±4 dB) and the tone stage switched on. None when all four bands of
// either frame are silent; a band silent in either frame counts as no difference.
std::optional<Patch> compare_band_levels(const SpectrumFrame& first, const SpectrumFrame& second, const Patch& patch);

}  // namespace veltrane
