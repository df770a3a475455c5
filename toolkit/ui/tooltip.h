#pragma once
// Hover text: shown once the pointer has rested on a widget for the style's tooltip delay (a delayed
// repaint brings it up without further input). A tooltip seen for the first time is measured in a pass
// that the toolkit discards, so it is drawn at its size in the same frame when a pass is left.

#include <string>

#include "toolkit/ui/ui.h"

namespace veltrane::toolkit {

// Shows `content` in a tooltip by the pointer when the response has been hovered long enough (for a disabled
// widget: when the pointer has rested on it that long); true when the tooltip is shown in this pass. The
// tooltip keeps clear of the widget and the row of `ui` it sits in, of the focused widget and of an open
// popup, below them or above, beside the popup or on the pointer's other side, as the screen allows.
bool show_tooltip_ui(Ui& ui, const Response& response, const std::function<void(Ui&)>& content);
bool show_hover_text(Ui& ui, const Response& response, const std::string& text);

}  // namespace veltrane::toolkit
