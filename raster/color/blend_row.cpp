/*
 * Checks that the two rows have equal length, then passes their raw pointers and one count to the
 * routine of the requested level. The row routines receive no second length, so this check is what
 * keeps them from running past the end of a shorter row.
 */
#include "raster/color/blend_row.h"

#include "raster/base/raster_assert.h"
#include "raster/color/blend_levels.h"

namespace veltrane::raster {

void blend_row(SimdLevel level, std::span<const Pixel> source, std::span<Pixel> destination) {
    VELTRANE_RASTER_ASSERT(source.size() == destination.size());
    switch (level) {
        case SimdLevel::sse2: return detail::blend_row_sse2(source.data(), destination.data(), source.size());
        case SimdLevel::sse41: return detail::blend_row_sse41(source.data(), destination.data(), source.size());
        case SimdLevel::avx2: return detail::blend_row_avx2(source.data(), destination.data(), source.size());
    }
    // Each enumerator returns above, so only a value outside the enumeration gets here; 3, for
    // example, fails the check.
    VELTRANE_RASTER_ASSERT(level <= SimdLevel::avx2);
}

void blend_tinted_row(SimdLevel level, std::span<const Pixel> source, Pixel colour,
                      std::span<Pixel> destination) {
    VELTRANE_RASTER_ASSERT(source.size() == destination.size());
    const std::size_t n = source.size();
    switch (level) {
        case SimdLevel::sse2: return detail::blend_tinted_row_sse2(source.data(), colour, destination.data(), n);
        case SimdLevel::sse41: return detail::blend_tinted_row_sse41(source.data(), colour, destination.data(), n);
        case SimdLevel::avx2: return detail::blend_tinted_row_avx2(source.data(), colour, destination.data(), n);
    }
    VELTRANE_RASTER_ASSERT(level <= SimdLevel::avx2);
}

}  // namespace veltrane::raster
