#pragma once
// The learned tonal fit of a spectrum: four equaliser gains and a side-level change that move the material
// towards a neutral balance, made gentle where the network is unsure, where little energy lies or where the
// material is nearly mono.

#include <optional>

#include "engine/analysis/spectrum_frame.h"
#include "engine/assist/tonal_features.h"
#include "engine/assist/tonal_fit_network.h"

namespace veltrane {

inline constexpr float kTonalFitMaxLength = 2.5f;  // dB, the combined length of the four gains

struct TonalFit {
    float bass = 0.0f;  // dB for Bass, Body, Presence and Air
    float body = 0.0f;
    float presence = 0.0f;
    float air = 0.0f;
    float side_level = 0.0f;  // dB change of the side signal

    friend bool operator==(const TonalFit&, const TonalFit&) = default;
};

// Whether the features and the correlation allow a fit at all: at least 9 active groups and every value
// the fit reads finite.
bool tonal_fit_usable(const TonalFeatures& features, float correlation);

// Turns the network's answer into the fit for usable features (see tonal_fit_usable).
TonalFit shape_tonal_fit(const TonalFeatures& features, const TonalFitRaw& raw, float correlation);

// The fit of a frame with the shipped coefficients; none for silence, too few active groups, an unusable
// correlation or a network confidence of 0.
std::optional<TonalFit> fit_tonal_balance(const SpectrumFrame& frame);

// True when one of the frame's four tone levels lies above -75 dB.
bool has_audible_tone(const SpectrumFrame& frame);

}  // namespace veltrane
