#pragma once
// The resize zones along the edges of a window that draws its own frame, and the hand-over of a press on
// the title area or an edge to the window manager's own move and resize loop. Presses are named by the
// classic hit-test codes (2 moves the window, 10 to 17 resize it), which the shell carries out as
// `_NET_WM_MOVERESIZE` through the toolkit's BeginMove and BeginResize commands.

#include <cstdint>
#include <optional>

#include "toolkit/context.h"

namespace veltrane::ui_kit {

enum class HitTestCode : uint8_t {
    Caption = 2,
    Left = 10,
    Right = 11,
    Top = 12,
    TopLeft = 13,
    TopRight = 14,
    Bottom = 15,
    BottomLeft = 16,
    BottomRight = 17,
};

HitTestCode hit_test_code(toolkit::ResizeDirection direction);

// A window owner that resizes the window itself (the plug-in's host).
class WindowResizeHost {
public:
    virtual ~WindowResizeHost() = default;
    virtual void begin_resize(toolkit::ResizeDirection direction) = 0;
};

// Where the window buttons were drawn, and in which frame: the edge test leaves them alone in that frame.
struct WindowControlsRect {
    uint64_t frame = 0;
    toolkit::Rect rect;
};
void store_window_controls_rect(toolkit::Context& ctx, const toolkit::Rect& rect);
std::optional<WindowControlsRect> window_controls_rect(toolkit::Context& ctx);

// The resize zone under the pointer: corners 12 points deep, edges 7; none inside.
std::optional<toolkit::ResizeDirection> resize_zone(const toolkit::Rect& window, toolkit::Vec2 pointer);

// Shows the resize cursor over an edge of the window and starts a resize when the primary button goes
// down there: through the host when there is one, else the window manager's. Does nothing while the
// window is maximized or fullscreen, over the window buttons, or while a widget is dragged.
void hit_test_window_edges(toolkit::Context& ctx, WindowResizeHost* host = nullptr);

// Starts the window manager's move (Caption) or resize loop for the program's own window, only while it
// has the focus; other codes do nothing.
void start_native_window_drag(toolkit::Context& ctx, HitTestCode code);

}  // namespace veltrane::ui_kit
