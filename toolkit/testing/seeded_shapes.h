#pragma once
// A seeded frame of about 5,000 interface shapes (rounded rectangles with strokes, circles, polylines,
// segments, shadows) under a few panel clips, for benchmarks and renderer comparisons. The same seed
// always gives the same shapes.

#include <vector>

#include "toolkit/paint/layers.h"

namespace veltrane::toolkit::testing {

inline constexpr int kSeededShapeCount = 5000;

// Shapes spread over a window of `window` points (1180 × 760 is the benchmark's).
std::vector<ClippedShape> seeded_interface_shapes(Vec2 window);

}  // namespace veltrane::toolkit::testing
