#pragma once
// Four interpolation phases side by side in one vector register (a GCC and Clang vector extension; plain
// SSE on x86-64). The oversampling filters multiply and add lane by lane, so every phase still sums its
// taps in order and the results equal those of a scalar loop bit for bit.

#include <cstring>

namespace veltrane {

using PhaseLanes = float __attribute__((vector_size(16)));
inline constexpr int kPhaseLanes = 4;

inline PhaseLanes load_lanes(const float* p) {
    PhaseLanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store_lanes(float* p, PhaseLanes v) { std::memcpy(p, &v, sizeof v); }

}  // namespace veltrane
