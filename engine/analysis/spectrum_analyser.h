#pragma once
// Turns 8,192 stereo frames into a SpectrumFrame with one complex transform of both channels (left as the
// real part, right as the imaginary part) that the band step separates again.
//
// Every source form loads the block the same way, through `load_spectrum_sample`, and then computes the
// frame from the loaded block with `spectrum_frame_of_loaded_block`; a new source form is a loading loop.

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "core/fft/prepared_fft.h"
#include "engine/analysis/scope_frame.h"
#include "engine/analysis/spectrum_frame.h"
#include "engine/tracks/track.h"

namespace veltrane {

inline constexpr uint64_t kSpectrumBlockFrames = 8192;

// Owns its transform tables and scratch memory, prepared once; used by one thread at a time.
struct SpectrumAnalyser {
    PreparedFft fft;
    std::vector<float> window;  // periodic Hann: 0.5 - 0.5·cos(2π·n / 8192)
    std::vector<float> real;    // transform buffers; no meaning between calls
    std::vector<float> imag;
    std::array<float, kSpectrumBands> band_edges{};  // upper edge of band k: 20 · 1000^((k + 1) / 48) Hz
};

SpectrumAnalyser create_spectrum_analyser();

// Sums of the raw block, gathered while loading, for the correlation.
struct SpectrumBlockSums {
    double left_squares = 0.0;
    double right_squares = 0.0;
    double products = 0.0;
};

// Puts frame n (< 8,192) of the block into the transform buffers, windowed. Samples that are not finite
// count as silence.
inline void load_spectrum_sample(SpectrumAnalyser& analyser, uint64_t n, float left, float right,
                                 SpectrumBlockSums& sums) {
    if (!std::isfinite(left)) left = 0.0f;
    if (!std::isfinite(right)) right = 0.0f;
    analyser.real[n] = analyser.window[n] * left;
    analyser.imag[n] = analyser.window[n] * right;
    sums.left_squares += static_cast<double>(left * left);
    sums.right_squares += static_cast<double>(right * right);
    sums.products += static_cast<double>(left * right);
}

// Computes the frame from a block whose 8,192 frames have all been loaded. Allocates nothing.
SpectrumFrame spectrum_frame_of_loaded_block(SpectrumAnalyser& analyser, uint32_t rate,
                                             const SpectrumBlockSums& sums);

// Track form: frame n of the block is frame start + n of the track, silence at and beyond its end.
SpectrumFrame compute_spectrum_frame(SpectrumAnalyser& analyser, uint32_t rate, const Track& track, uint64_t start);

// Frame form: exactly 8,192 interleaved stereo frames.
SpectrumFrame compute_spectrum_frame(SpectrumAnalyser& analyser, uint32_t rate, std::span<const float> block);

enum class ScopeHalf : uint8_t { Dry, Processed };

// Scope forms: frame n is the dry or the processed half of scope frame n, for the first 8,192 of at least
// 8,192 scope frames.
SpectrumFrame compute_spectrum_frame(SpectrumAnalyser& analyser, uint32_t rate, std::span<const ScopeFrame> frames,
                                     ScopeHalf half);

}  // namespace veltrane
