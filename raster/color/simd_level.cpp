#include "raster/color/simd_level.h"

namespace veltrane::raster {

SimdLevel choose_simd_level(bool has_sse41, bool has_avx2) {
    if (!has_sse41) return SimdLevel::sse2;
    return has_avx2 ? SimdLevel::avx2 : SimdLevel::sse41;
}

SimdLevel detect_simd_level() {
    __builtin_cpu_init();
    return choose_simd_level(__builtin_cpu_supports("sse4.1") != 0, __builtin_cpu_supports("avx2") != 0);
}

std::string_view simd_level_name(SimdLevel level) {
    switch (level) {
        case SimdLevel::sse2: return "SSE2";
        case SimdLevel::sse41: return "SSE4.1";
        case SimdLevel::avx2: return "AVX2";
    }
    return "unknown";
}

}  // namespace veltrane::raster
