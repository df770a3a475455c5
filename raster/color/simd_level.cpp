/*
 * Turns the processor's reported features into one level and names levels for messages; the choice
 * takes plain flags, so it depends on no machine state.
 */
#include "raster/color/simd_level.h"

#include "base/processor_features.h"

namespace veltrane::raster {

SimdLevel choose_simd_level(bool has_sse41, bool has_avx2) {
    // This test comes first because the AVX2 rows also run an SSE4.1 step for four leftover
    // pixels.
    if (!has_sse41) return SimdLevel::sse2;
    return has_avx2 ? SimdLevel::avx2 : SimdLevel::sse41;
}

SimdLevel detect_simd_level() {
    const ProcessorFeatures& features = processor_features();
    return choose_simd_level(features.sse41, features.avx2);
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
