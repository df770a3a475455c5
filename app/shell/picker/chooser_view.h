#pragma once
// The program's own file chooser drawn as the kit modal over the window: the folder's path, its rows in
// a scrolled list (the parent folder, sub-folders, matching files), the filter, a name field for saving,
// and the question before saving over a file. It keeps the list's scroll under "vlt.file-chooser"; the
// rest lives in the caller's ChooserState. UI thread.

#include <optional>

#include "app/shell/picker/chooser_state.h"
#include "toolkit/context.h"

namespace veltrane {

// Draws one frame of the chooser; the outcome once a file was chosen or the chooser was cancelled (its
// Cancel button, Escape, the close button or a click beside it).
std::optional<DialogOutcome> show_chooser(toolkit::Context& ctx, ChooserState& chooser);

}  // namespace veltrane
