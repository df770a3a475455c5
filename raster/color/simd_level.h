#pragma once
// The instruction levels of the pixel routines. Every level gives bit-identical pixels; a renderer picks
// the highest its processor has, once.

#include <cstdint>
#include <string_view>

namespace veltrane::raster {

enum class SimdLevel : std::uint8_t { sse2 = 0, sse41 = 1, avx2 = 2 };

// No SSE4.1 gives the baseline, whatever else is present; AVX2 is used only on top of SSE4.1.
SimdLevel choose_simd_level(bool has_sse41, bool has_avx2);

// Asks the processor (and the OS's saving of wide registers, which the query includes).
SimdLevel detect_simd_level();

std::string_view simd_level_name(SimdLevel level);

}  // namespace veltrane::raster
