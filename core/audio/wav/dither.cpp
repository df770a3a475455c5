/*
 * Draws repeatable noise and rounds samples to integers; the generator's whole state belongs to
 * the caller, so equal seeds give equal sequences.
 */
#include "core/audio/wav/dither.h"

#include <cmath>

namespace veltrane {

uint64_t next_splitmix64(uint64_t& state) {
    state += 0x9E3779B97F4A7C15;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

double next_dither(DitherState& dither) {
    if (!dither.state) return 0.0;
    // Dropping 11 bits leaves 53, which a double holds exactly, so u1 stays below 1.
    const double u1 = static_cast<double>(next_splitmix64(*dither.state) >> 11) * 0x1p-53;
    const double u2 = static_cast<double>(next_splitmix64(*dither.state) >> 11) * 0x1p-53;
    return u1 - u2;
}

int32_t quantise_sample(float x, int bits, double d) {
    const double scale = std::ldexp(1.0, bits - 1);
    const double y = std::round(static_cast<double>(x) * scale + d);
    // A NaN fails both range checks below, and casting it would be undefined.
    if (std::isnan(y)) return 0;
    if (y < -scale) return static_cast<int32_t>(-scale);
    if (y > scale - 1.0) return static_cast<int32_t>(scale - 1.0);
    return static_cast<int32_t>(y);
}

}  // namespace veltrane
