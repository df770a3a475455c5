#include "raster/mesh/row_limits.h"

#include <limits>

namespace veltrane::raster {
namespace {

// Edge k's value, bias included, at row index row of the box. The set-up keeps every value an edge takes
// down to one row past the box inside the signed 64-bit range, so the sum is exact even where a partial
// product wraps.
std::int64_t biased_value_at_row(const EdgeSetup& setup, int k, std::int64_t row) {
    const EdgeFunction& edge = setup.edges.functions[k];
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(edge.value) +
                                     static_cast<std::uint64_t>(setup.edges.biases[k]) +
                                     static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(edge.y_step));
}

std::uint64_t magnitude(std::int64_t v) {
    return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

}  // namespace

OpenRows open_rows(const EdgeSetup& setup) {
    const std::int64_t height = setup.ye - setup.ys;
    std::int64_t first = 0;
    std::int64_t end = height;
    for (int k = 0; k < 3; ++k) {
        const EdgeFunction& edge = setup.edges.functions[k];
        if (edge.x_step != 0) continue;
        // Rows i with e + i × s >= 0: from -floor(e / s) on when s > 0, up to floor(e / |s|) when s < 0.
        const std::int64_t e = biased_value_at_row(setup, k, 0);
        if (edge.y_step == 0) {
            if (e < 0) end = 0;
            continue;
        }
        const std::int64_t q = floor_divide(e, magnitude(edge.y_step)).quotient;
        if (edge.y_step > 0) {
            first = std::max(first, -std::max(q, -height));
        } else {
            end = std::min(end, std::min(q, height - 1) + 1);
        }
    }
    return {setup.ys + first, setup.ys + std::max(first, end)};
}

RowLimits::RowLimits(const EdgeSetup& setup, std::int64_t row) : length_(setup.xe - setup.xs) {
    // The places left empty limit nothing: a start at offset 0 and an end past the row.
    ends_[0].value.quotient = ends_[1].value.quotient = std::numeric_limits<std::int64_t>::max();
    int start_count = 0;
    int end_count = 0;
    for (int k = 0; k < 3; ++k) {
        const EdgeFunction& edge = setup.edges.functions[k];
        if (edge.x_step == 0) continue;
        const std::uint64_t divisor = magnitude(edge.x_step);
        const EdgeQuotient quotient{floor_divide(biased_value_at_row(setup, k, row), divisor),
                                    floor_divide(edge.y_step, divisor), divisor};
        if (edge.x_step > 0) {
            starts_[start_count++] = quotient;
        } else {
            ends_[end_count++] = quotient;
        }
    }
}

}  // namespace veltrane::raster
