#pragma once
// The set-up and row walk every span filler shares: a triangle's covered runs with its attribute planes at
// each run's first pixel. Inline, so that a level's fill can take it into one routine with its runs.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "raster/mesh/box_rows.h"
#include "raster/mesh/fixed_triangle_setup.h"
#include "raster/mesh/span_coverage.h"
#include "raster/mesh/triangle_record.h"
#include "raster/surface/surface_buffer.h"

namespace veltrane::raster::detail {

// Sets the triangle up and walks its rows with the planes of the given attributes; run(pixels of the
// covered run, plane values at its first pixel, planes) draws each run.
template <EdgePrecision precision, std::size_t plane_count, typename Run>
void fill_runs(SurfaceBuffer& target, const TriangleRecord& record,
               const std::array<const std::array<Lanes, 3>*, plane_count>& attributes, Run&& run) {
    const std::optional<EdgeSetup> setup = setup_fixed_triangle<precision>(record.corners, record.clip_px);
    if (!setup) return;
    std::array<AttributePlane, plane_count> planes;
    for (std::size_t p = 0; p < plane_count; ++p) {
        planes[p] = setup_planes(setup->edges.functions, *attributes[p], setup->r);
    }
    const BoxRows rows(target, *setup);
    walk_rows(*setup, planes, [&](std::int64_t y, std::int64_t x_begin, std::int64_t x_end, const auto& starts) {
        run(rows.run(y, {x_begin - setup->xs, x_end - setup->xs}), starts, planes);
    });
}

}  // namespace veltrane::raster::detail
