#pragma once
// Keyboard focus: one focused widget per context. Tab and Shift+Tab move through the focusable widgets
// of the previous pass in order, wrapping around; arrow keys move to the nearest focusable widget in
// their direction at the start of the next pass unless a caller cancels the move in this one. A focused
// widget may lock chosen keys (they stay in the input and move nothing). Escape drops the focus unless
// locked. Presses stay in the input except the Tab presses that moved focus.

#include <optional>

#include "toolkit/ui/ui_state.h"

namespace veltrane::toolkit {

std::optional<WidgetId> focused_id(Context& ctx);
// The focus as it stood at the end of the previous pass.
std::optional<WidgetId> focused_id_last_pass(Context& ctx);
bool has_focus(Context& ctx, WidgetId id);
void request_focus(Context& ctx, WidgetId id);
// Drops the focus when the widget holds it.
void surrender_focus(Context& ctx, WidgetId id);
// The keys the focused widget keeps; call each pass while it has focus.
void set_focus_lock_filter(Context& ctx, WidgetId id, FocusLockFilter filter);
// Cancels the arrow-key focus move this pass would make.
void cancel_directional_focus_move(Context& ctx);
// Whether the window has the system's keyboard focus.
bool window_has_focus(Context& ctx);

// Called at the start of each pass by the widget state.
void begin_focus_pass(Context& ctx, UiState& state, bool primary_pressed_last_pass);
// Adds a focusable widget to this pass's order.
void register_focusable(UiState& state, const WidgetRecord& widget);

}  // namespace veltrane::toolkit
