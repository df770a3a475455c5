#pragma once
// Where a stage page puts one dial: the parameter, the item rect and the face it shows. Plain data.

#include <cstdint>

#include "toolkit/geometry.h"

namespace veltrane {

// What a dial shows: a rotary knob, or in its place a response graph, a vertical fader or a contour band's ring.
enum class DialShape : uint8_t { Knob, ResponseFace, Fader, ContourRing };

// A dial's place on its page: the parameter (0 to 31), its item rect and what it shows.
struct DialItem {
    uint32_t id = 0;
    toolkit::Rect rect;
    DialShape shape = DialShape::Knob;
    uint8_t cap_style = 0;  // a knob's cap, the kit's `cap_style`
};

}  // namespace veltrane
