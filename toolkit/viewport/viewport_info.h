#pragma once
// What the shell knows about the window this frame. Sizes and positions are in points.

#include <optional>

#include "toolkit/geometry.h"

namespace veltrane::toolkit {

struct ViewportInfo {
    float native_pixels_per_point = 1.0f;  // the display's scale, before the toolkit's zoom
    std::optional<Vec2> monitor_size;
    std::optional<Rect> inner_rect;  // the window's client area on the desktop
    std::optional<Rect> outer_rect;  // the window including its frame
    bool maximized = false;
    bool minimized = false;
    bool fullscreen = false;
    bool focused = true;
    bool close_requested = false;  // the user asked to close the window this frame
};

}  // namespace veltrane::toolkit
