#pragma once
// One spectral measurement of a block of 8,192 stereo frames, and one row of the live waterfall. Both are
// plain values, copied freely between threads inside larger results.

#include <array>
#include <cstdint>

#include "engine/analysis/stereo_bin.h"

namespace veltrane {

inline constexpr int kSpectrumBands = 48;   // logarithmic analysis bands from 20 Hz to 20 kHz
inline constexpr int kToneBands = 4;        // bass, low mids, upper mids, treble
inline constexpr int kSpectrumPoints = 241; // display points, 80 per decade from 20 Hz to 20 kHz
inline constexpr float kSpectrumFloorDb = -120.0f;

struct SpectrumFrame {
    // Per analysis band: left, right and cross power summed over the band's bins.
    std::array<BandEnergy, kSpectrumBands> bands{};
    // dB levels of 25–155 Hz, 155–950 Hz, 950–5,300 Hz and 5,300–18,000 Hz, floored at -120 dB.
    std::array<float, kToneBands> tone_levels{};
    // dB at 20 · 1000^(i / 240) Hz, floored at -120 dB (also at and above the Nyquist frequency).
    std::array<float, kSpectrumPoints> spectrum{};
    // Correlation of the block's unwindowed left and right samples, -1..1; 0 for silence.
    float correlation = 0.0f;

    friend bool operator==(const SpectrumFrame&, const SpectrumFrame&) = default;
};

struct WaterfallRow {
    uint64_t position = 0;  // scope frames the live view had received when the row was taken
    std::array<float, kSpectrumPoints> spectrum{};
};

}  // namespace veltrane
