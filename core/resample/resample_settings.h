#pragma once
// How libsoxr is set up for every conversion: its high-quality linear-phase filter (20-bit precision, stop band
// 120 dB down, far below what a listener at the device hears, in single precision and so about a quarter cheaper
// than the 28-bit recipe) with the pass band widened to 0.95 of the lower Nyquist frequency, the stop band from that
// Nyquist frequency on, no dither, and the precise clock, so that output frame j stays at the source instant
// j × source ÷ target however long the audio. Each stream runs on one thread; the converter spreads the work
// over threads itself.

#include <soxr.h>

namespace veltrane {

inline constexpr double kResamplePassband = 0.95;  // of the lower of the two Nyquist frequencies

soxr_quality_spec_t resample_quality();
soxr_runtime_spec_t resample_runtime();
// 32-bit floats in, interleaved or one array per channel; 32-bit floats out, interleaved.
soxr_io_spec_t resample_io(bool planar_input);

}  // namespace veltrane
