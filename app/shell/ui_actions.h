#pragma once
// Carrying out the requests the page pushed while it drew: each `UiAction` changes the application's
// state, its status and failure texts, or sends a message to a worker; none waits for an answer. UI thread,
// after the page has been drawn.

#include "app/shell/studio_state.h"
#include "app/state/ui_action.h"
#include "toolkit/context.h"

namespace veltrane {

// Executes one action. Under `hosted` the device, route and project-saving actions do nothing.
void run_ui_action(StudioState& app, toolkit::Context& ctx, const UiAction& action);

// Opens the preset name sheet: rename and delete find the entry by its key; overwrite and save new first
// keep the proposal on show (and stop when that is refused); save new starts with an empty name. A key no
// longer in the library closes the sheet, asks for the list again and shows "This preset changed in another
// window".
void open_preset_sheet(StudioState& app, const ui_action::OpenPresetSheet& request);

}  // namespace veltrane
