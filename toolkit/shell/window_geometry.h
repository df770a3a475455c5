#pragma once
// The window's own position and size, kept in persisted memory between runs and checked against the
// monitors before it is used again.

#include <optional>
#include <vector>

#include "toolkit/geometry.h"
#include "toolkit/memory/memory.h"

namespace veltrane::toolkit::shell {

// Position and inner size in screen pixels.
struct WindowGeometry {
    Vec2 position;
    Vec2 size;
    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

void save_window_geometry(Memory& memory, const WindowGeometry& geometry);
std::optional<WindowGeometry> load_window_geometry(Memory& memory);

// The saved geometry when it is usable on these monitors (finite, at least 100 × 100 pixels, and with a
// 100 × 50 pixel piece of its top inside one monitor, so the window can be reached and moved), shrunk to
// that monitor when it is larger; else none.
std::optional<WindowGeometry> fit_to_monitors(const WindowGeometry& saved, const std::vector<Rect>& monitors);

}  // namespace veltrane::toolkit::shell
