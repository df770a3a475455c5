#pragma once
// The kit's on/off switch: a pill-shaped track with a sliding white knob and an optional label to its
// right. The caller owns the value; the switch flips it on a click or keyboard activation and marks the
// response changed in that frame. Keeps its "checked" and "hover" transitions in context memory under its
// id. UI thread.
#include <string>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/controls/control_metrics.h"

namespace veltrane::ui_kit {

struct ToggleSpec {
    std::string label;  // shown to the right, or the tooltip when not shown
    bool& value;
    ControlSize size = ControlSize::Auto;
    bool show_label = true;
};

toolkit::Response show_toggle(toolkit::Ui& region, const ToggleSpec& spec);

}  // namespace veltrane::ui_kit
