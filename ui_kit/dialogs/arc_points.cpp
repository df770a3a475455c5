/*
 * Appends the points of a circular arc to a list the caller owns, keeping what is already in it.
 */
#include "ui_kit/dialogs/arc_points.h"

#include <cmath>

namespace veltrane::ui_kit {

void collect_arc_points(const ArcSampler& arc, std::vector<toolkit::Vec2>& points) {
    if (arc.exhausted || arc.first > arc.last || arc.segments <= 0) return;
    points.reserve(points.size() + static_cast<size_t>(arc.last - arc.first) + 1);
    for (int i = arc.first; i <= arc.last; ++i) {
        // With start 0, sweep π and 4 segments, index 2 gives (2 ÷ 4) × π = π/2; the division is
        // done in float, so it does not truncate to 0.
        const float angle = arc.start + (static_cast<float>(i) / static_cast<float>(arc.segments)) * arc.sweep;
        points.push_back({arc.centre.x + arc.radius * std::cos(angle), arc.centre.y + arc.radius * std::sin(angle)});
    }
}

}  // namespace veltrane::ui_kit
