#pragma once
// Runs the production set-up and row walk over one triangle and lists what it covers, in the shape of the
// reference's output, so tests can compare the two directly.

#include <array>
#include <optional>
#include <vector>

#include "raster/mesh/span_coverage.h"
#include "raster/mesh/triangle_setup.h"
#include "raster/tests/reference_rasterizer.h"

namespace veltrane::raster::testing {

inline std::optional<EdgeSetup> setup_at(EdgePrecision precision, const std::array<Vec2, 3>& positions,
                                         const PixelRect& clip) {
    return precision == EdgePrecision::Fine ? setup_triangle<EdgePrecision::Fine>(positions, clip)
                                            : setup_triangle<EdgePrecision::Coarse>(positions, clip);
}

// The covered pixels in walk order, each with the attribute a span filler would see there: the span's
// start value, then one x step added per pixel.
inline std::vector<reference::ReferencePixel> walk_pixels(const EdgeSetup& setup,
                                                          const std::array<Lanes, 3>& attribute = {}) {
    const std::array<AttributePlane, 1> planes{setup_planes(setup.edges.functions, attribute, setup.r)};
    std::vector<reference::ReferencePixel> pixels;
    walk_rows(setup, planes, [&](std::int64_t y, std::int64_t x_begin, std::int64_t x_end, const auto& starts) {
        Lanes value = starts[0];
        for (std::int64_t x = x_begin; x < x_end; ++x) {
            pixels.push_back({x, y, value});
            for (int l = 0; l < 4; ++l) value[l] += planes[0].x_step[l];
        }
    });
    return pixels;
}

inline std::vector<reference::ReferencePixel> walk_pixels(EdgePrecision precision, const std::array<Vec2, 3>& positions,
                                                          const PixelRect& clip,
                                                          const std::array<Lanes, 3>& attribute = {}) {
    const std::optional<EdgeSetup> setup = setup_at(precision, positions, clip);
    return setup ? walk_pixels(*setup, attribute) : std::vector<reference::ReferencePixel>{};
}

}  // namespace veltrane::raster::testing
