#pragma once
// The kit modal's scrim: the dimming fill over the whole screen, and the rule by which a press and
// release on it ask to close the dialog. The rule keeps its armed flag under (modal id, "scrim-armed").
#include "toolkit/context.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"

namespace veltrane::ui_kit {

// The scrim over the whole screen, strong in the dark theme, faded in by `amount`.
void paint_modal_scrim(toolkit::Context& ctx, const toolkit::Ui& region, bool dark, float amount);

// Whether the scrim asks to close in this frame: a click on the backdrop outside the dialog, or a primary
// press that began outside the dialog with nothing above the backdrop and was released outside it (wherever
// the pointer went in between). A press inside the dialog never closes it, nor does one ending inside it.
bool scrim_should_close(toolkit::Context& ctx, toolkit::WidgetId modal_id, const toolkit::Response& backdrop,
                        const toolkit::Rect& dialog);

}  // namespace veltrane::ui_kit
