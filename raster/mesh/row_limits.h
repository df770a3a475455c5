#pragma once
// The covered run of each row of a set-up triangle, kept per edge as an exact quotient that follows the
// rows: each edge value is held as q·m + r with m = |x step| and 0 <= r < m, and a row adds the y step's
// own quotient and remainder with at most one carry, so no row divides. The runs are the ones row_span
// finds by division.

#include <algorithm>
#include <array>
#include <cstdint>

#include "raster/mesh/triangle_setup.h"

namespace veltrane::raster {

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

// One edge's value at the current row as quotient and remainder of its |x step|.
struct EdgeQuotient {
    FloorQuotient value;
    FloorQuotient step;
    std::uint64_t divisor = 1;

    void next_row() {
        value.remainder += step.remainder;  // both below the divisor, which is at most 2^63
        const bool carry = value.remainder >= divisor;
        value.remainder -= carry ? divisor : 0;
        // The new quotient fits, as the edge value does; the sum may wrap on the way there.
        value.quotient = static_cast<std::int64_t>(static_cast<std::uint64_t>(value.quotient) +
                                                   static_cast<std::uint64_t>(step.quotient) + carry);
    }
};

// The rows of a triangle's box that its edges without x step leave open: y with first <= y < end. Such an
// edge covers a whole row or none of it, so its limit is a range of rows rather than a run in each row.
struct OpenRows {
    std::int64_t first = 0;
    std::int64_t end = 0;
};

OpenRows open_rows(const EdgeSetup& setup);

// The limits the other edges put on each row, row after row: a positive x step d bounds a row's start at
// -floor(e / d), a negative one its end at floor(e / |d|) + 1. The x steps of a triangle add up to zero,
// so at most two edges bound the start and at most two the end; an unused place holds an edge that
// limits nothing, which keeps the row loop free of branches.
class RowLimits {
  public:
    // The limits at row index row (0 for the box's first row).
    RowLimits(const EdgeSetup& setup, std::int64_t row);

    // The covered offsets of the current row: empty when first >= end.
    std::int64_t first() const {
        // A quotient below -length puts the start past the row, as -length does, and cannot overflow.
        return std::max({std::int64_t{0}, -std::max(starts_[0].value.quotient, -length_),
                         -std::max(starts_[1].value.quotient, -length_)});
    }

    std::int64_t end() const {
        return std::min({ends_[0].value.quotient, ends_[1].value.quotient, length_ - 1}) + 1;
    }

    void next_row() {
        for (EdgeQuotient& edge : starts_) edge.next_row();
        for (EdgeQuotient& edge : ends_) edge.next_row();
    }

  private:
    std::array<EdgeQuotient, 2> starts_;
    std::array<EdgeQuotient, 2> ends_;
    std::int64_t length_ = 0;  // the row length, at least 1
};

}  // namespace veltrane::raster
