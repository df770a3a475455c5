#pragma once
// The covered run of each row of a set-up triangle, kept per edge as an exact quotient that follows the
// rows: each edge value is held as q·m + r with m = |x step| and 0 <= r < m, and a row adds the y step's
// own quotient and remainder with at most one carry, so no row divides. The runs are the ones row_span
// finds by division.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "raster/mesh/triangle_setup.h"

namespace veltrane::raster {

// Offsets first to end - 1 from the start of a row. Left uninitialised by default, so that a walk's
// buffer of runs costs nothing before the runs are written into it.
struct Span {
    std::int64_t first;
    std::int64_t end;
};

// floor(n / m) and n - floor(n / m) × m, for m from 1 to 2^63.
struct FloorQuotient {
    std::int64_t quotient = 0;
    std::uint64_t remainder = 0;
};

inline FloorQuotient floor_divide(std::int64_t n, std::uint64_t m) {
    if (n >= 0) {
        const auto u = static_cast<std::uint64_t>(n);
        return {static_cast<std::int64_t>(u / m), u % m};
    }
    // -n is at most 2^63; a quotient of 2^63 (n the lowest value, m = 1) wraps to that lowest value.
    const std::uint64_t magnitude = std::uint64_t{0} - static_cast<std::uint64_t>(n);
    const std::uint64_t q = magnitude / m;
    const std::uint64_t r = magnitude % m;
    if (r == 0) return {static_cast<std::int64_t>(std::uint64_t{0} - q), 0};
    return {static_cast<std::int64_t>(~q), m - r};  // ~q = -q - 1
}

// One edge's value at the current row, e = quotient × m + remainder with 0 <= remainder < m = |x step|,
// advanced by the same split of its y step. The remainder is held as remainder - m modulo 2^64, so that
// adding the step's remainder carries out of 64 bits exactly when the true sum reaches m.
class EdgeQuotient {
  public:
    // The edge at value, for a y step of step and an x step of magnitude divisor.
    void start(std::int64_t value, std::int64_t step, std::uint64_t divisor) {
        const FloorQuotient at_value = floor_divide(value, divisor);
        const FloorQuotient per_row = floor_divide(step, divisor);
        quotient_ = at_value.quotient;
        biased_remainder_ = at_value.remainder - divisor;
        step_quotient_ = per_row.quotient;
        step_remainder_ = per_row.remainder;
        divisor_ = divisor;
    }

    std::int64_t quotient() const { return quotient_; }

    void next_row() {
        const bool carry = __builtin_add_overflow(biased_remainder_, step_remainder_, &biased_remainder_);
        biased_remainder_ -= carry ? divisor_ : 0;
        // The new quotient fits, as the edge value does; the sum may wrap on the way there.
        quotient_ = static_cast<std::int64_t>(static_cast<std::uint64_t>(quotient_) +
                                              static_cast<std::uint64_t>(step_quotient_) + carry);
    }

  private:
    std::int64_t quotient_ = 0;
    std::uint64_t biased_remainder_ = 0;
    std::int64_t step_quotient_ = 0;
    std::uint64_t step_remainder_ = 0;
    std::uint64_t divisor_ = 1;
};

// The rows of a triangle's box that can hold covered pixels: y with first <= y < end. A row above every
// vertex holds none, nor does any row when the box's only column lies left of every vertex; an edge
// without x step covers a whole row or none of it, so its limit is a range of rows rather than a run in
// each row.
struct OpenRows {
    std::int64_t first = 0;
    std::int64_t end = 0;
};

OpenRows open_rows(const EdgeSetup& setup);

// The limits the other edges put on each row, row after row: a positive x step d bounds a row's start at
// -floor(e / d), a negative one its end at floor(e / |d|) + 1. An edge along a column (no y step) sets the
// same limit on every row, so only the others are stepped; the x steps of a triangle add up to zero and
// at most one of them is 0, so at most two edges bound the start and at most two the end. A box with only one
// or two columns that can hold covered pixels, as a thin sliver of a strip has, tests those pixels' edge
// values instead: that costs less than setting up any quotient, and gives the same runs.
class RowLimits {
  public:
    // The limits at row index row (0 for the box's first row).
    RowLimits(const EdgeSetup& setup, std::int64_t row);

    // The covered offsets of the next runs.size() rows, from the current one on, empty where first >= end;
    // moves past those rows. Rows go in batches so that the quotients stay in registers along a batch.
    void next_runs(std::span<Span> runs);

  private:
    template <std::size_t start_count, std::size_t end_count>
    void next_runs_of(std::span<Span> runs);
    void next_narrow_runs(std::span<Span> runs);

    std::array<EdgeQuotient, 2> starts_;
    std::array<EdgeQuotient, 2> ends_;
    std::size_t start_count_ = 0;
    std::size_t end_count_ = 0;
    std::int64_t length_ = 0;         // the row length, at least 1
    std::int64_t lowest_start_ = 0;   // the lowest start quotient of the edges along a column, at most 0
    std::int64_t last_ = 0;           // length - 1, or the lowest end quotient of the edges along a column

    // Such a narrow box: each edge's value at the row's first pixel that can be covered, bias included, and
    // its steps, modulo 2^64 (the set-up keeps the true values of the box and of one row past it in the
    // signed range).
    bool narrow_ = false;
    std::int64_t narrow_first_ = 0;  // the offset of that pixel in the row: the number of outside columns
    std::array<std::uint64_t, 3> narrow_values_{};
    std::array<std::uint64_t, 3> narrow_x_steps_{};
    std::array<std::uint64_t, 3> narrow_y_steps_{};
};

}  // namespace veltrane::raster
