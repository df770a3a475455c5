#pragma once
// Where a stage page puts one dial: the parameter, the item rect and the face it shows. Plain data.

#include <cstdint>

#include "toolkit/geometry.h"

namespace veltrane {

// What a dial shows: a knob for kinds 0 to 15 and 17 (the kind is the kit's knob cap style, `cap_style`),
// else one of the faces named here.
inline constexpr uint8_t kResponseFaceKind = 16;
inline constexpr uint8_t kFaderKind = 18;
inline constexpr uint8_t kContourRingKind = 19;

// A dial's place on its page: the parameter (0 to 31), its item rect and its face kind.
struct DialItem {
    uint32_t id = 0;
    toolkit::Rect rect;
    uint8_t kind = 0;  // a knob's cap style, or one of the face kinds above
};

}  // namespace veltrane
