#pragma once
// The keyboard-shortcuts sheet: a search field, a chip per category (with two or more) and a scrolled list
// of rows grouped by category, each an action's label and its keys as caps. The caller presents it every
// frame while its flag is set and clears the flag when it returns true. The query and the selected
// category stay in the toolkit's temporary memory while the sheet is open and are removed when it
// closes; a close in a discarded pass is kept under "dk-sc-close" and delivered once. UI thread.

#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/shortcuts/shortcuts_model.h"

namespace veltrane::ui_kit {

struct DialogTexts;

// Shows the sheet for this frame; true in the frame it was closed (the close button, Escape, a click
// beside the card).
bool present_shortcuts_sheet(toolkit::Context& ctx, const ShortcutsSheet& sheet);

// The sheet's body: search field, chips, rule and the list or its empty state.
void show_shortcuts_body(toolkit::Ui& region, const ShortcutsSheet& sheet, const DialogTexts& texts);

}  // namespace veltrane::ui_kit
