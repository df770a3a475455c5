#pragma once
// The BS.1770 K-weighting (a high shelf followed by a high-pass) for a stereo pair, derived for any rate.
// Double precision throughout so that the very low high-pass corner stays accurate at high rates.

#include <cstdint>

namespace veltrane {

// y = b0·x + s1; s1 = b1·x − a1·y + s2; s2 = b2·x − a2·y (transposed direct form II).
struct BiquadCoefficients {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

// Two doubles side by side in one vector register (left, right): both channels of a biquad run together,
// each lane with the scalar arithmetic in its order, so the results equal a per-channel run bit for bit.
using DoubleLanes = double __attribute__((vector_size(16)));

struct BiquadState {
    DoubleLanes s1{};  // left, right
    DoubleLanes s2{};
};

struct WeightedFrame {
    double left = 0.0, right = 0.0;
};

struct KWeighting {
    BiquadCoefficients shelf;
    BiquadCoefficients high_pass;
    BiquadState shelf_state;
    BiquadState high_pass_state;
};

inline constexpr uint32_t kLoudnessMinRate = 8000;
inline constexpr uint32_t kLoudnessMaxRate = 768000;

// The rate is clamped into [8000, 768000]; the filter states start at zero.
KWeighting new_k_weighting(uint32_t rate);

// Both samples through their channel's two stages. The caller passes finite samples.
WeightedFrame k_weight(KWeighting& filter, double left, double right);

// Zeroes the filter states, keeping the coefficients.
void clear_k_weighting(KWeighting& filter);

}  // namespace veltrane
