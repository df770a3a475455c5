#pragma once
// The covered run of each row of a set-up triangle, and the row walk that every span filler shares, so
// coverage and interpolation are the same for all of them at every instruction level.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include <xmmintrin.h>

#include "raster/mesh/row_limits.h"
#include "raster/mesh/triangle_setup.h"

namespace veltrane::raster {

// The offsets j in [0, length) with e_k + j × d_k >= 0 for all three edges, where e_k are the edge values
// at offset 0 (bias included) and divisors[k] holds |d_k| (1 for d_k = 0), by three divisions. A length
// below 1 counts as 0. The row walk finds the same runs without dividing.
std::optional<Span> row_span(const std::array<std::int64_t, 3>& values, const std::array<std::int64_t, 3>& x_steps,
                             const std::array<std::uint64_t, 3>& divisors, std::int64_t length);

// Walks the rows of the box of a set-up from setup_triangle from top to bottom. For
// each row with covered pixels it calls visit(y, x_begin, x_end, starts), where starts[p] is plane p at
// pixel x_begin: the row's value plus f32(offset) × x step. From there a filler grows each plane by its x
// step, one addition per pixel.
template <std::size_t plane_count, typename Visit>
void walk_rows(const EdgeSetup& setup, const std::array<AttributePlane, plane_count>& planes, Visit&& visit) {
    const OpenRows open = open_rows(setup);
    const std::int64_t y_begin = open.first;
    const std::int64_t y_end = open.end;
    if (y_begin >= y_end) return;

    // Four lanes at a time: the same f32 additions and products per lane, in the same order, so the bits
    // are those of lane-by-lane arithmetic (no fused multiply-add: the build turns contraction off).
    __m128 row_values[plane_count];
    __m128 x_steps[plane_count];
    __m128 y_steps[plane_count];
    for (std::size_t p = 0; p < plane_count; ++p) {
        row_values[p] = _mm_loadu_ps(planes[p].value.data());
        x_steps[p] = _mm_loadu_ps(planes[p].x_step.data());
        y_steps[p] = _mm_loadu_ps(planes[p].y_step.data());
    }
    const auto next_plane_row = [&] {
        for (std::size_t p = 0; p < plane_count; ++p) row_values[p] = _mm_add_ps(row_values[p], y_steps[p]);
    };
    // Plane row values reach the first open row row by row, rounding as a walk from the box's top does; edges
    // jump there exactly.
    for (std::int64_t y = setup.ys; y < y_begin; ++y) next_plane_row();

    RowLimits limits(setup, y_begin - setup.ys);
    std::array<Span, 16> runs;
    for (std::int64_t y = y_begin; y < y_end;) {
        const std::span<Span> batch(runs.data(), static_cast<std::size_t>(std::min<std::int64_t>(
                                                     static_cast<std::int64_t>(runs.size()), y_end - y)));
        limits.next_runs(batch);
        for (const Span& run : batch) {
            if (run.first < run.end) {
                const __m128 offset = _mm_set1_ps(static_cast<float>(run.first));
                std::array<Lanes, plane_count> starts;
                for (std::size_t p = 0; p < plane_count; ++p) {
                    _mm_storeu_ps(starts[p].data(), _mm_add_ps(row_values[p], _mm_mul_ps(offset, x_steps[p])));
                }
                visit(y, setup.xs + run.first, setup.xs + run.end, starts);
            }
            next_plane_row();
            ++y;
        }
    }
}

}  // namespace veltrane::raster
