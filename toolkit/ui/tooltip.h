#pragma once
// Hover text: shown once the pointer has rested on a widget for the style's tooltip delay (a delayed
// repaint brings it up without further input). A tooltip seen for the first time is measured in a pass
// that the toolkit discards, so it is drawn at its size in the same frame when a pass is left.

#include <string>

#include "toolkit/ui/ui.h"

namespace veltrane::toolkit {

// Shows `content` in a tooltip under the pointer when the response has been hovered long enough (for a
// disabled widget: when the pointer has rested on it that long); true when the tooltip is shown in this pass.
bool show_tooltip_ui(Ui& ui, const Response& response, const std::function<void(Ui&)>& content);
bool show_hover_text(Ui& ui, const Response& response, const std::string& text);

}  // namespace veltrane::toolkit
