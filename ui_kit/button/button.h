#pragma once
// The kit's text button, used by menus, dialog and sheet footers, the toolbar, transport and report views:
// laid out from a `ButtonSpec`, allocated, hover-tinted, painted, described to the accessibility layer.
// The caller owns the `ButtonSpec` and acts on the response. Keeps only the hover transition, in context memory
// under the button's id. UI thread.
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button_layout.h"

namespace veltrane::ui_kit {

toolkit::Response show_button(toolkit::Ui& region, const ButtonSpec& spec);

}  // namespace veltrane::ui_kit
