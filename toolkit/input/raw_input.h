#pragma once
// What the shell hands the toolkit for one frame.

#include <optional>
#include <vector>

#include "toolkit/geometry.h"
#include "toolkit/input/event.h"
#include "toolkit/input/modifiers.h"
#include "toolkit/viewport/viewport_info.h"

namespace veltrane::toolkit {

enum class Theme : uint8_t { Dark, Light };

struct RawInput {
    double time = 0.0;  // seconds since an origin the shell picks, monotonic
    Rect screen_rect{{0.0f, 0.0f}, {800.0f, 600.0f}};  // the drawable area, in points
    ViewportInfo viewport;
    Modifiers modifiers;  // held now
    std::optional<Theme> system_theme;  // the desktop's preference, when known
    std::vector<Event> events;
};

}  // namespace veltrane::toolkit
