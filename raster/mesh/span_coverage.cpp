/*
 * Starts from the whole row and narrows it edge by edge, rising edges moving the start and falling
 * ones the end.
 */
#include "raster/mesh/span_coverage.h"

#include <algorithm>

namespace veltrane::raster {

std::optional<Span> row_span(const std::array<std::int64_t, 3>& values, const std::array<std::int64_t, 3>& x_steps,
                             const std::array<std::uint64_t, 3>& divisors, std::int64_t length) {
    // Unsigned, so that -e and e / |d| + 1 never overflow: both are at most 2^63.
    std::uint64_t first = 0;
    std::uint64_t end = static_cast<std::uint64_t>(std::max<std::int64_t>(length, 0));
    for (int k = 0; k < 3; ++k) {
        const std::int64_t e = values[k];
        const std::int64_t d = x_steps[k];
        if (e < 0) {
            // An edge that does not rise to the right stays negative along the row.
            if (d <= 0) return std::nullopt;
            const std::uint64_t deficit = std::uint64_t{0} - static_cast<std::uint64_t>(e);
            // Rounds up: e = -7, d = 3 gives 3, since offset 2 still leaves -1.
            first = std::max(first, deficit / divisors[k] + (deficit % divisors[k] != 0));
        } else if (d < 0) {
            // For e = 7, d = -3 the end is 3: offset 2 leaves 1, offset 3 leaves -2.
            end = std::min(end, static_cast<std::uint64_t>(e) / divisors[k] + 1);
        }
    }
    if (first >= end) return std::nullopt;
    // Here first < end <= length, so both casts keep their value.
    return Span{static_cast<std::int64_t>(first), static_cast<std::int64_t>(end)};
}

}  // namespace veltrane::raster
