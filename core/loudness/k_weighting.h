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

inline DoubleLanes run_biquad(const BiquadCoefficients& c, BiquadState& s, DoubleLanes x) {
    const DoubleLanes y = c.b0 * x + s.s1;
    s.s1 = c.b1 * x - c.a1 * y + s.s2;
    s.s2 = c.b2 * x - c.a2 * y;
    return y;
}

// Both samples through their channel's two stages. The caller passes finite samples. Inline, so that a
// caller weighting two signals runs their chains of dependent operations side by side.
inline WeightedFrame k_weight(KWeighting& filter, double left, double right) {
    const DoubleLanes shelved = run_biquad(filter.shelf, filter.shelf_state, DoubleLanes{left, right});
    const DoubleLanes weighted = run_biquad(filter.high_pass, filter.high_pass_state, shelved);
    return {weighted[0], weighted[1]};
}

// Zeroes the filter states, keeping the coefficients.
void clear_k_weighting(KWeighting& filter);

}  // namespace veltrane
