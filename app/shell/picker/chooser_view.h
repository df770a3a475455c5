#pragma once
// The program's own file chooser drawn as the kit modal over the window: a name field that also takes a
// path, the folder's path, its rows in a scrolled list (the parent folder, sub-folders, matching files), the
// filter, a switch for hidden entries, and the question before saving over a file. The keyboard starts in
// the name field; Tab goes on to the list, then the switch and the buttons; Return chooses. The focused row
// shows the kit's focus ring, and a folder entered from the list keeps the keyboard in the list. It keeps the
// list's scroll under "vlt.file-chooser"; the rest lives in the caller's ChooserState. UI thread.

#include <optional>
#include <string_view>

#include "app/shell/picker/chooser_state.h"
#include "toolkit/context.h"

namespace veltrane {

// The widget id of the row of entry `name`, and of the parent-folder row (scripts find rows by these).
toolkit::WidgetId chooser_entry_id(std::string_view name);
toolkit::WidgetId chooser_parent_row_id();

// Draws one frame of the chooser; the outcome once a file was chosen or the chooser was cancelled (its
// Cancel button, Escape or a click beside it).
std::optional<DialogOutcome> show_chooser(toolkit::Context& ctx, ChooserState& chooser);

}  // namespace veltrane
