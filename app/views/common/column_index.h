#pragma once
// Which of `count` equal columns of a rectangle lies under a point: the hovered frame of a lane, the
// hovered band of a spectrum.

#include <cstddef>
#include <optional>

#include "toolkit/geometry.h"

namespace veltrane {

// min(floor((x − left) · count / width), count − 1); none for an empty rectangle, a point outside it
// (edges count as inside) or no columns.
std::optional<size_t> column_index_at(const toolkit::Rect& rect, float x, float y, size_t count);

}  // namespace veltrane
