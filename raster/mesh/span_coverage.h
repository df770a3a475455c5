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

// The rows of the box of a set-up from setup_triangle, from top to bottom, in batches of covered runs. The
// caller's loop visits them (see walk_rows); a level's fill writes that loop itself, since a callback of
// baseline code cannot take the level's own routines inline. A run's starts[p] is plane p at its first
// pixel: the row's value plus f32(first) × x step. From there a filler grows each plane by its x step, one
// addition per pixel.
template <std::size_t plane_count>
class RowWalk {
  public:
    RowWalk(const EdgeSetup& setup, const std::array<AttributePlane, plane_count>& planes)
        : open_(open_rows(setup)), limits_(setup, open_.first - setup.ys), y_(open_.first) {
        // Four lanes at a time: the same f32 additions and products per lane, in the same order, so the bits
        // are those of lane-by-lane arithmetic (no fused multiply-add: the build turns contraction off).
        for (std::size_t p = 0; p < plane_count; ++p) {
            row_values_[p] = _mm_loadu_ps(planes[p].value.data());
            x_steps_[p] = _mm_loadu_ps(planes[p].x_step.data());
            y_steps_[p] = _mm_loadu_ps(planes[p].y_step.data());
        }
        // Plane row values reach the first open row row by row, rounding as a walk from the box's top does;
        // edges jump there exactly.
        for (std::int64_t y = setup.ys; y < open_.first; ++y) next_plane_row();
    }

    // The runs of the next rows, empty where first >= end, the first of them at row y(); empty when the
    // walk is over. Each run's row is left by next_row().
    std::span<const Span> next_batch() {
        if (y_ >= open_.end) return {};
        const std::span<Span> batch(runs_.data(), static_cast<std::size_t>(std::min<std::int64_t>(
                                                      static_cast<std::int64_t>(runs_.size()), open_.end - y_)));
        limits_.next_runs(batch);
        return batch;
    }

    std::int64_t y() const { return y_; }

    std::array<Lanes, plane_count> starts(const Span& run) const {
        const __m128 offset = _mm_set1_ps(static_cast<float>(run.first));
        std::array<Lanes, plane_count> out;
        for (std::size_t p = 0; p < plane_count; ++p) {
            _mm_storeu_ps(out[p].data(), _mm_add_ps(row_values_[p], _mm_mul_ps(offset, x_steps_[p])));
        }
        return out;
    }

    void next_row() {
        next_plane_row();
        ++y_;
    }

  private:
    void next_plane_row() {
        for (std::size_t p = 0; p < plane_count; ++p) row_values_[p] = _mm_add_ps(row_values_[p], y_steps_[p]);
    }

    OpenRows open_;
    RowLimits limits_;
    std::int64_t y_;
    __m128 row_values_[plane_count];
    __m128 x_steps_[plane_count];
    __m128 y_steps_[plane_count];
    std::array<Span, 16> runs_;
};

// Walks the rows of a set-up: visit(y, x_begin, x_end, starts) for each row with covered pixels.
template <std::size_t plane_count, typename Visit>
void walk_rows(const EdgeSetup& setup, const std::array<AttributePlane, plane_count>& planes, Visit&& visit) {
    RowWalk<plane_count> walk(setup, planes);
    for (std::span<const Span> batch = walk.next_batch(); !batch.empty(); batch = walk.next_batch()) {
        for (const Span& run : batch) {
            if (run.first < run.end) visit(walk.y(), setup.xs + run.first, setup.xs + run.end, walk.starts(run));
            walk.next_row();
        }
    }
}

}  // namespace veltrane::raster
