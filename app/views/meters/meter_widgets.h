#pragma once
// What the meter column's clickable and hover areas share: the highlight rule, the pointer shape, the
// description for assistive technology with its tooltip, and the loudness-target popup that the readout and
// the trace both open. UI thread.

#include <initializer_list>
#include <string>
#include <string_view>

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// The texts one after another (built by appending: GCC 12 misreads chains of `+` on strings).
std::string joined(std::initializer_list<std::string_view> parts);

// Hovered, or holding the keyboard focus.
inline bool highlighted(const toolkit::Response& response) { return response.hovered || response.has_focus; }

// Describes the area to assistive technology and attaches the same text as its tooltip; the pointing hand
// shows over it when it can be clicked.
void explain_area(toolkit::Ui& ui, const toolkit::Response& response, const std::string& text, bool clickable);

// The "Adjust level" targets in a popup anchored below the area, opened and closed by its clicks; a chosen
// target pushes `AdjustLevel`.
void loudness_target_popup(toolkit::Ui& ui, const toolkit::Response& response, const StudioView& view,
                           UiActions& actions);

}  // namespace veltrane
