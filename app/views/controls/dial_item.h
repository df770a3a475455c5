#pragma once
// Where a stage page puts one dial: the parameter, the item rect and the face it shows. Plain data.

#include <cstdint>

#include "toolkit/geometry.h"

namespace veltrane {

// A dial's place on its page: the parameter (0 to 31), its item rect and its face kind.
struct DialItem {
    uint32_t id = 0;
    toolkit::Rect rect;
    uint8_t kind = 0;  // 16 response face, 18 fader, 19 contour ring, else a knob
};

}  // namespace veltrane
