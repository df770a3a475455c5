#pragma once
// The point sampler of the icon tile's turning arc: points on a circle at evenly stepped angles.

#include <vector>

#include "toolkit/geometry.h"

namespace veltrane::ui_kit {

struct ArcSampler {
    float start = 0.0f;  // a0, radians
    float sweep = 0.0f;  // radians
    int segments = 0;    // n: index n lies at a0 + sweep
    toolkit::Vec2 centre;
    float radius = 0.0f;
    int first = 0;
    int last = 0;  // inclusive
    bool exhausted = false;
};

// Appends the point at angle a0 + (i ÷ n) × sweep for every index i from first to last; nothing when the
// range is exhausted or empty, or when there are no segments to step by.
void collect_arc_points(const ArcSampler& arc, std::vector<toolkit::Vec2>& points);

}  // namespace veltrane::ui_kit
