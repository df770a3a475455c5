#pragma once
// The recessed groove behind the tabs of the controls pane and under the kit's sunken controls, with an
// optional accent mark near its bottom.

#include <cstdint>

#include "toolkit/paint/painter.h"

namespace veltrane::ui_kit {

struct SunkenTrackStyle {
    toolkit::Color32 base;    // the groove's shading is mixed from it
    toolkit::Color32 accent;  // the mark's colour
    uint8_t mode = 0;         // 0 soft mark, 1 lit mark, 2 (or more) no mark
};

// Nothing when a corner is not finite or the rect is less than 10 points wide or high. Otherwise, clipped
// to the rect: a dark rounded fill, a 7 × 4 shaded mesh (its lower rows moved down while pressed) and
// the mark centred near the bottom.
void paint_sunken_track(const SunkenTrackStyle& style, const toolkit::Painter& painter, const toolkit::Rect& rect,
                        bool pressed);

}  // namespace veltrane::ui_kit
