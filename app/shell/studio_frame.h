#pragma once
// One frame of the studio's UI: the palette, the view record, the page, then the actions the page pushed,
// carried out in push order once the toolkit keeps the pass. The program's window and the plug-in's editor
// both run it.

#include <optional>

#include "app/shell/studio_state.h"
#include "app/state/ui_action.h"
#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

// The UI language the studio shows: the active one, English while none is set.
ui_kit::LanguageCode studio_language(toolkit::Context& ctx);

// Merges the actions of this pass into the frame's pending list and releases the list when the pass is
// kept. The first pass of a frame starts from an empty list; an action equal to one already pending is
// dropped, so a button pushed twice, or once in each pass, runs once; a pass the toolkit discards releases
// nothing and its actions wait for the kept pass.
std::optional<UiActions> take_ui_actions(UiActions& pending, toolkit::Context& ctx, UiActions pushed);

// Draws the studio into `root` from the application's state with the program's sheets over it, and
// carries out what the page and the sheets asked for: the device lists when the settings sheet opened, the welcome flag when its popup closed, then every
// released action; after any action the device worker's events are taken and another frame follows.
void draw_studio_frame(StudioState& app, toolkit::Ui& root);

}  // namespace veltrane
