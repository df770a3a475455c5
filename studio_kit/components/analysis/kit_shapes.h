#pragma once
// Small shape builders the analysis painters share.

#include <utility>
#include <vector>

#include "toolkit/paint/shape.h"

namespace veltrane::studio_kit {

// An open polyline through `points`, stroked `width` wide in one colour.
inline toolkit::PathShape open_path(std::vector<toolkit::Vec2> points, float width, toolkit::Color32 colour) {
    toolkit::PathShape path;
    path.points = std::move(points);
    path.stroke.width = width;
    path.stroke.color = colour;
    return path;
}

}  // namespace veltrane::studio_kit
