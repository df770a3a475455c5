#pragma once
// The colours and switch model a stage's hardware face is drawn in. The controls pane fills it from the stage
// style of its page; knobs read the tick and accent colours, switches the model.

#include <cstdint>

#include "toolkit/color.h"

namespace veltrane::studio_kit {

struct HardwareSkin {
    toolkit::Color32 tick;    // scale dots and ticks
    toolkit::Color32 accent;  // pointer dot, marker, value arc, lamp
    uint8_t switch_model = 0;
};

}  // namespace veltrane::studio_kit
