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

template <std::size_t plane_count>
class RowWalk;

// A batch of rows of a walk: their covered runs, empty where first >= end, the first of them at row y(), and
// the planes on the current row. A fill holds its batch as a local, so that the row and the planes stay in
// registers while it draws: a member of the walk would go back to memory at every pixel store. A run's
// starts[p] is plane p at its first pixel: the row's value plus f32(first) × x step. From there a filler
// grows each plane by its x step, one addition per pixel. Each run's row is left by next_row().
template <std::size_t plane_count>
class RowBatch {
  public:
    std::span<const Span> runs() const { return runs_; }
    bool empty() const { return runs_.empty(); }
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
    friend class RowWalk<plane_count>;

    void next_plane_row() {
        for (std::size_t p = 0; p < plane_count; ++p) row_values_[p] = _mm_add_ps(row_values_[p], y_steps_[p]);
    }

    void next_plane_row_if(bool step) {
        const __m128 all = _mm_castsi128_ps(_mm_set1_epi32(-static_cast<int>(step)));
        for (std::size_t p = 0; p < plane_count; ++p) {
            const __m128 next = _mm_add_ps(row_values_[p], y_steps_[p]);
            row_values_[p] = _mm_or_ps(_mm_and_ps(all, next), _mm_andnot_ps(all, row_values_[p]));
        }
    }

    std::span<const Span> runs_;
    std::int64_t y_ = 0;
    __m128 row_values_[plane_count];
    __m128 x_steps_[plane_count];
    __m128 y_steps_[plane_count];
};

// The rows of the box of a set-up from setup_triangle, from top to bottom, in batches of covered runs. The
// caller's loop visits them (see walk_rows); a level's fill writes that loop itself, since a callback of
// baseline code cannot take the level's own routines inline.
template <std::size_t plane_count>
class RowWalk {
  public:
    RowWalk(const EdgeSetup& setup, const std::array<AttributePlane, plane_count>& planes)
        : open_(open_rows(setup)), limits_(setup, open_.first - setup.ys) {
        // Four lanes at a time: the same f32 additions and products per lane, in the same order, so the bits
        // are those of lane-by-lane arithmetic (no fused multiply-add: the build turns contraction off).
        for (std::size_t p = 0; p < plane_count; ++p) {
            start_.row_values_[p] = _mm_loadu_ps(planes[p].value.data());
            start_.x_steps_[p] = _mm_loadu_ps(planes[p].x_step.data());
            start_.y_steps_[p] = _mm_loadu_ps(planes[p].y_step.data());
        }
        // Plane row values reach the first open row row by row, rounding as a walk from the box's top does;
        // edges jump there exactly. The first row is skipped or not by a select rather than a branch, which
        // would go either way from one small triangle to the next.
        const std::int64_t skipped = open_.first - setup.ys;
        start_.next_plane_row_if(skipped > 0);
        for (std::int64_t y = 1; y < skipped; ++y) start_.next_plane_row();
        start_.y_ = open_.first;
    }

    // The first batch; empty when no row can hold a covered pixel.
    RowBatch<plane_count> first_batch() {
        RowBatch<plane_count> batch = start_;
        fill(batch);
        return batch;
    }

    // The batch after the given one, whose rows have all been left; empty when the walk is over.
    void next_batch(RowBatch<plane_count>& batch) { fill(batch); }

  private:
    void fill(RowBatch<plane_count>& batch) {
        const std::int64_t count = std::clamp<std::int64_t>(open_.end - batch.y_, 0, runs_.size());
        const std::span<Span> runs(runs_.data(), static_cast<std::size_t>(count));
        if (count > 0) limits_.next_runs(runs);
        batch.runs_ = runs;
    }

    OpenRows open_;
    RowLimits limits_;
    RowBatch<plane_count> start_;
    std::array<Span, 16> runs_;
};

// Walks the rows of a set-up: visit(y, x_begin, x_end, starts) for each row with covered pixels.
template <std::size_t plane_count, typename Visit>
void walk_rows(const EdgeSetup& setup, const std::array<AttributePlane, plane_count>& planes, Visit&& visit) {
    RowWalk<plane_count> walk(setup, planes);
    for (RowBatch<plane_count> batch = walk.first_batch(); !batch.empty(); walk.next_batch(batch)) {
        for (const Span& run : batch.runs()) {
            if (run.first < run.end) visit(batch.y(), setup.xs + run.first, setup.xs + run.end, batch.starts(run));
            batch.next_row();
        }
    }
}

}  // namespace veltrane::raster
