#include "raster/mesh/row_limits.h"

#include <algorithm>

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

std::uint64_t unsigned_magnitude(std::int64_t v) {
    return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

}  // namespace

OpenRows open_rows(const EdgeSetup& setup) {
    const std::int64_t height = setup.ye - setup.ys;
    std::int64_t first = setup.outside_rows;
    std::int64_t end = setup.xe - setup.xs > setup.outside_columns ? height : 0;
    for (int k = 0; k < 3; ++k) {
        const EdgeFunction& edge = setup.edges.functions[k];
        if (edge.x_step != 0) continue;
        // Rows i with e + i × s >= 0: from -floor(e / s) on when s > 0, up to floor(e / |s|) when s < 0.
        const std::int64_t e = biased_value_at_row(setup, k, 0);
        if (edge.y_step == 0) {
            if (e < 0) end = 0;
            continue;
        }
        const std::int64_t q = floor_divide(e, unsigned_magnitude(edge.y_step)).quotient;
        if (edge.y_step > 0) {
            first = std::max(first, -std::max(q, -height));
        } else {
            end = std::min(end, std::min(q, height - 1) + 1);
        }
    }
    return {setup.ys + first, setup.ys + std::max(first, end)};
}

RowLimits::RowLimits(const EdgeSetup& setup, std::int64_t row)
    : length_(setup.xe - setup.xs), last_(setup.xe - setup.xs - 1) {
    if (length_ - setup.outside_columns <= 2) {
        narrow_ = true;
        narrow_first_ = setup.outside_columns;
        length_ -= narrow_first_;
        for (int k = 0; k < 3; ++k) {
            const EdgeFunction& edge = setup.edges.functions[k];
            narrow_values_[k] = static_cast<std::uint64_t>(biased_value_at_row(setup, k, row)) +
                                static_cast<std::uint64_t>(narrow_first_) * static_cast<std::uint64_t>(edge.x_step);
            narrow_x_steps_[k] = static_cast<std::uint64_t>(edge.x_step);
            narrow_y_steps_[k] = static_cast<std::uint64_t>(edge.y_step);
        }
        return;
    }
    for (int k = 0; k < 3; ++k) {
        const EdgeFunction& edge = setup.edges.functions[k];
        if (edge.x_step == 0) continue;
        const std::int64_t value = biased_value_at_row(setup, k, row);
        const std::uint64_t divisor = unsigned_magnitude(edge.x_step);
        if (edge.y_step == 0) {
            const std::int64_t quotient = floor_divide(value, divisor).quotient;
            if (edge.x_step > 0) {
                lowest_start_ = std::min(lowest_start_, quotient);
            } else {
                last_ = std::min(last_, quotient);
            }
            continue;
        }
        EdgeQuotient& quotient = edge.x_step > 0 ? starts_[start_count_++] : ends_[end_count_++];
        quotient.start(value, edge.y_step, divisor);
    }
}

template <std::size_t start_count, std::size_t end_count>
void RowLimits::next_runs_of(std::span<Span> runs) {
    // Copies the walk can keep in registers.
    std::array<EdgeQuotient, start_count> starts;
    std::array<EdgeQuotient, end_count> ends;
    std::copy_n(starts_.begin(), start_count, starts.begin());
    std::copy_n(ends_.begin(), end_count, ends.begin());
    for (Span& run : runs) {
        // A start quotient below -length puts the start past the row, as -length does, and cannot overflow.
        std::int64_t lowest = lowest_start_;
        for (const EdgeQuotient& edge : starts) lowest = std::min(lowest, edge.quotient());
        std::int64_t last = last_;
        for (const EdgeQuotient& edge : ends) last = std::min(last, edge.quotient());
        run = {-std::max(lowest, -length_), last + 1};
        for (EdgeQuotient& edge : starts) edge.next_row();
        for (EdgeQuotient& edge : ends) edge.next_row();
    }
    std::copy_n(starts.begin(), start_count, starts_.begin());
    std::copy_n(ends.begin(), end_count, ends_.begin());
}

void RowLimits::next_narrow_runs(std::span<Span> runs) {
    // A pixel is covered when none of its three edge values is negative: when their bitwise or has no sign bit.
    const auto covered = [](std::uint64_t e0, std::uint64_t e1, std::uint64_t e2) {
        return static_cast<std::int64_t>(e0 | e1 | e2) >= 0;
    };
    std::array<std::uint64_t, 3> e = narrow_values_;
    const std::array<std::uint64_t, 3>& across = narrow_x_steps_;
    const std::int64_t at = narrow_first_;
    // The second pixel is tested whether or not the box has it, and the answer dropped when it has not: a
    // branch on the width would go either way from one small triangle to the next. Its values are worked
    // out modulo 2^64, so an edge value past the box does no harm.
    const bool two_columns = length_ == 2;
    for (Span& run : runs) {
        const bool first = covered(e[0], e[1], e[2]);
        const bool second = two_columns & covered(e[0] + across[0], e[1] + across[1], e[2] + across[2]);
        run = {at + (first ? 0 : 1), at + (second ? 2 : first ? 1 : 0)};  // first > end when neither is covered
        for (int k = 0; k < 3; ++k) e[k] += narrow_y_steps_[k];
    }
    narrow_values_ = e;
}

void RowLimits::next_runs(std::span<Span> runs) {
    if (narrow_) return next_narrow_runs(runs);
    switch (start_count_ * 3 + end_count_) {
        case 0:
            return next_runs_of<0, 0>(runs);
        case 1:
            return next_runs_of<0, 1>(runs);
        case 2:
            return next_runs_of<0, 2>(runs);
        case 3:
            return next_runs_of<1, 0>(runs);
        case 4:
            return next_runs_of<1, 1>(runs);
        case 5:
            return next_runs_of<1, 2>(runs);
        case 6:
            return next_runs_of<2, 0>(runs);
        default:
            return next_runs_of<2, 1>(runs);
    }
}

}  // namespace veltrane::raster
