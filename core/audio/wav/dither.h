#pragma once
// Triangular dither from a SplitMix64 generator, and the quantiser of the integer WAV formats.

#include <cstdint>
#include <optional>

namespace veltrane {

// The generator's 64-bit state, present only for the integer formats.
struct DitherState {
    std::optional<uint64_t> state;
};

// The next SplitMix64 output: the state advances by 0x9E3779B97F4A7C15 and is mixed.
uint64_t next_splitmix64(uint64_t& state);

// A triangular value in (−1, 1) least significant bits from two draws, u1 − u2 with u = (z >> 11) × 2^−53;
// 0 without a generator.
double next_dither(DitherState& dither);

// round(x × 2^(bits − 1) + d) in double precision, halves away from zero, clamped to the signed range of
// `bits` bits; a NaN gives 0.
int32_t quantise_sample(float x, int bits, double d);

}  // namespace veltrane
