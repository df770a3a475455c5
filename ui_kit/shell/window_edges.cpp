/*
 * Finds out whether the pointer is on a resize zone of the window and hands a press there to
 * whoever resizes it. hit_test_window_edges filters out the cases that must not resize, asks
 * resize_zone for a direction, sets the cursor and, on a press, calls the host or
 * start_native_window_drag. The button rectangle reaches it through the context's memory, so
 * store_window_controls_rect has to run before it in the same frame.
 */
#include "ui_kit/shell/window_edges.h"

#include "toolkit/ui/ui_state.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::CursorIcon;
using toolkit::ResizeDirection;
using toolkit::Vec2;

constexpr float kCornerDepth = 12.0f;
constexpr float kEdgeDepth = 7.0f;

// One fixed key for the whole context: there is a single slot for the rectangle, whichever region
// the buttons were shown in.
const toolkit::WidgetId kControlsRectId = toolkit::WidgetId::from_text("ostrel-window-controls-rect");

CursorIcon resize_cursor(ResizeDirection direction) {
    switch (direction) {
        case ResizeDirection::West:
        case ResizeDirection::East: return CursorIcon::ResizeHorizontal;
        case ResizeDirection::North:
        case ResizeDirection::South: return CursorIcon::ResizeVertical;
        case ResizeDirection::NorthEast:
        case ResizeDirection::SouthWest: return CursorIcon::ResizeNeSw;
        case ResizeDirection::NorthWest:
        case ResizeDirection::SouthEast: return CursorIcon::ResizeNwSe;
    }
    return CursorIcon::Default;
}

// The inverse of hit_test_code for the resize codes. Caption has no direction, since it moves the
// window.
std::optional<ResizeDirection> direction_of(HitTestCode code) {
    switch (code) {
        case HitTestCode::Left: return ResizeDirection::West;
        case HitTestCode::Right: return ResizeDirection::East;
        case HitTestCode::Top: return ResizeDirection::North;
        case HitTestCode::Bottom: return ResizeDirection::South;
        case HitTestCode::TopLeft: return ResizeDirection::NorthWest;
        case HitTestCode::TopRight: return ResizeDirection::NorthEast;
        case HitTestCode::BottomLeft: return ResizeDirection::SouthWest;
        case HitTestCode::BottomRight: return ResizeDirection::SouthEast;
        case HitTestCode::Caption: break;
    }
    return std::nullopt;
}

}  // namespace

HitTestCode hit_test_code(ResizeDirection direction) {
    switch (direction) {
        case ResizeDirection::West: return HitTestCode::Left;
        case ResizeDirection::East: return HitTestCode::Right;
        case ResizeDirection::North: return HitTestCode::Top;
        case ResizeDirection::South: return HitTestCode::Bottom;
        case ResizeDirection::NorthWest: return HitTestCode::TopLeft;
        case ResizeDirection::NorthEast: return HitTestCode::TopRight;
        case ResizeDirection::SouthWest: return HitTestCode::BottomLeft;
        case ResizeDirection::SouthEast: return HitTestCode::BottomRight;
    }
    return HitTestCode::Caption;
}

// The frame number is stored along with the rectangle so that a reader can tell a current one from
// one left by an earlier frame.
void store_window_controls_rect(toolkit::Context& ctx, const toolkit::Rect& rect) {
    ctx.memory().write(kControlsRectId, WindowControlsRect{ctx.frame_number(), rect});
}

std::optional<WindowControlsRect> window_controls_rect(toolkit::Context& ctx) {
    return ctx.memory().read<WindowControlsRect>(kControlsRectId);
}

// Corners are tested before edges because their zones overlap. In an 800 × 600 window at the
// origin, (5, 10) is NorthWest and (5, 300) is West, while (10, 300) is in no zone: 10 is within
// the corner depth but beyond the edge depth of 7. The bounds are inclusive, and in a window too
// small to keep opposite zones apart, left wins over right and top over bottom.
std::optional<ResizeDirection> resize_zone(const toolkit::Rect& window, Vec2 p) {
    const bool near_left = p.x <= window.min.x + kCornerDepth;
    const bool near_right = p.x >= window.max.x - kCornerDepth;
    const bool near_top = p.y <= window.min.y + kCornerDepth;
    const bool near_bottom = p.y >= window.max.y - kCornerDepth;
    if (near_left && near_top) return ResizeDirection::NorthWest;
    if (near_left && near_bottom) return ResizeDirection::SouthWest;
    if (!near_left && near_right && near_top) return ResizeDirection::NorthEast;
    if (!near_left && near_right && near_bottom) return ResizeDirection::SouthEast;
    if (p.x <= window.min.x + kEdgeDepth) return ResizeDirection::West;
    if (p.x >= window.max.x - kEdgeDepth) return ResizeDirection::East;
    if (p.y <= window.min.y + kEdgeDepth) return ResizeDirection::North;
    if (p.y >= window.max.y - kEdgeDepth) return ResizeDirection::South;
    return std::nullopt;
}

void hit_test_window_edges(toolkit::Context& ctx, WindowResizeHost* host) {
    const toolkit::InputState& input = ctx.input();
    const std::optional<Vec2> pointer = input.pointer().latest_pos;
    if (!pointer || input.viewport().maximized || input.viewport().fullscreen) return;
    const bool pressed = input.pointer().primary_pressed();
    toolkit::UiState& state = toolkit::ui_state(ctx);
    // Without a new press, an active interaction that has not been released keeps the pointer, so
    // dragging a widget across an edge does not change the cursor. A new press passes, even if
    // something has already become active.
    if (!pressed && state.active && !state.active->released) return;
    // A rectangle from an earlier frame does not count: buttons no longer shown must not block the
    // edge.
    if (const auto controls = window_controls_rect(ctx);
        controls && controls->frame == ctx.frame_number() && controls->rect.contains(*pointer))
        return;

    const std::optional<ResizeDirection> direction = resize_zone(input.screen_rect(), *pointer);
    if (!direction) return;
    ctx.output().cursor = resize_cursor(*direction);
    if (!pressed) return;
    state.active.reset();  // the window manager takes the press from here
    // A host takes the resize over entirely; no viewport command is sent from here then.
    if (host) host->begin_resize(*direction);
    else start_native_window_drag(ctx, hit_test_code(*direction));
}

void start_native_window_drag(toolkit::Context& ctx, HitTestCode code) {
    if (!ctx.viewport().focused) return;  // another window is in front: its presses are not ours
    // Caption is dealt with first because direction_of has no answer for it. A press on the right
    // edge arrives as East, travels as code 11 and is turned back into East here.
    if (code == HitTestCode::Caption) ctx.send_viewport_command(toolkit::viewport_command::BeginMove{});
    else if (const auto direction = direction_of(code))
        ctx.send_viewport_command(toolkit::viewport_command::BeginResize{*direction});
}

}  // namespace veltrane::ui_kit
