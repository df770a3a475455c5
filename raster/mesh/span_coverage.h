#pragma once
// The covered run of each row of a set-up triangle, found by three exact divisions per row instead of a
// test per pixel, and the row walk that every span filler shares, so coverage and interpolation are the
// same for all of them at every instruction level.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "raster/mesh/triangle_setup.h"

namespace veltrane::raster {

// Offsets first to end - 1 from the start of a row.
struct Span {
    std::int64_t first = 0;
    std::int64_t end = 0;
};

// The offsets j in [0, length) with e_k + j × d_k >= 0 for all three edges, where e_k are the edge values
// at offset 0 (bias included) and divisors[k] holds |d_k| (1 for d_k = 0). A length below 1 counts as 0.
std::optional<Span> row_span(const std::array<std::int64_t, 3>& values, const std::array<std::int64_t, 3>& x_steps,
                             const std::array<ExactDivisor, 3>& divisors, std::int64_t length);

// Walks the rows of the set-up's box from top to bottom. For each row with covered pixels it calls
// visit(y, x_begin, x_end, starts), where starts[p] is plane p at pixel x_begin: the row's value plus
// f32(offset) × x step. From there a filler grows each plane by its x step, one addition per pixel.
template <std::size_t plane_count, typename Visit>
void walk_rows(const EdgeSetup& setup, const std::array<AttributePlane, plane_count>& planes, Visit&& visit) {
    std::array<std::int64_t, 3> values;
    std::array<std::int64_t, 3> x_steps;
    for (int k = 0; k < 3; ++k) {
        values[k] = setup.edges.functions[k].value;
        x_steps[k] = setup.edges.functions[k].x_step;
    }
    std::array<Lanes, plane_count> row_values;
    for (std::size_t p = 0; p < plane_count; ++p) row_values[p] = planes[p].value;

    const std::int64_t length = setup.xe - setup.xs;
    for (std::int64_t y = setup.ys; y < setup.ye; ++y) {
        const std::array<std::int64_t, 3> biased{values[0] + setup.edges.biases[0], values[1] + setup.edges.biases[1],
                                                 values[2] + setup.edges.biases[2]};
        if (const std::optional<Span> span = row_span(biased, x_steps, setup.divisors, length)) {
            const float offset = static_cast<float>(span->first);
            std::array<Lanes, plane_count> starts;
            for (std::size_t p = 0; p < plane_count; ++p) {
                for (int lane = 0; lane < 4; ++lane) {
                    starts[p][lane] = row_values[p][lane] + offset * planes[p].x_step[lane];
                }
            }
            visit(y, setup.xs + span->first, setup.xs + span->end, starts);
        }
        for (int k = 0; k < 3; ++k) values[k] += setup.edges.functions[k].y_step;
        for (std::size_t p = 0; p < plane_count; ++p) {
            for (int lane = 0; lane < 4; ++lane) row_values[p][lane] += planes[p].y_step[lane];
        }
    }
}

}  // namespace veltrane::raster
