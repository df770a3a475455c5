/*
 * Finds the equal-width column under a point, or none.
 */
#include "app/views/common/column_index.h"

#include <algorithm>
#include <cmath>

namespace veltrane {

std::optional<size_t> column_index_at(const toolkit::Rect& rect, float x, float y, size_t count) {
    if (!(rect.max.x > rect.min.x && rect.max.y > rect.min.y) || !rect.contains({x, y}) || count == 0) {
        return std::nullopt;
    }
    const double column = std::floor(static_cast<double>(x - rect.min.x) * static_cast<double>(count) / rect.width());
    // A point on the right edge computes to `count` itself, so with 4 columns it lands in column
    // 3.
    return std::min(static_cast<size_t>(column), count - 1);
}

}  // namespace veltrane
