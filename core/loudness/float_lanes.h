#pragma once
// Four floats side by side in one vector register (a GCC and Clang vector extension; plain SSE on x86-64),
// for the oversampling filters' inner loops. Lane-wise multiply and add keep every lane's sum in its own
// order, so a filter that puts one phase in each lane gives the results of a scalar loop bit for bit.

#include <cstring>

namespace veltrane {

using FloatLanes = float __attribute__((vector_size(16)));
inline constexpr int kFloatLanes = 4;

inline FloatLanes load_lanes(const float* p) {
    FloatLanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store_lanes(float* p, FloatLanes v) { std::memcpy(p, &v, sizeof v); }

}  // namespace veltrane
