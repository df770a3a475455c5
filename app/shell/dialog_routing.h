#pragma once
// Where a path chosen in a file dialog, or dropped on the window, goes: the job of the dialog's kind, with
// the extension the format needs added to a bare name. And saving the project: to its known path, or
// through the Save project dialog. UI thread only.

#include <string>

#include "app/shell/picker/dialog_request.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

struct StudioState;
namespace toolkit {
class Context;
}

// Closes the welcome popup, then: an export writes the source track as a WAV of the kind's format (".wav"
// added to a name without extension; nothing happens without a source track); opening audio or a project
// goes through the open-request gate; Save project saves there; a reference, a preset to load and a
// preset to save (".veltrane" added to a name without extension) become their jobs.
void open_picked_path(StudioState& app, toolkit::Context& ctx, DialogKind kind, std::string path);

// Saves to the known project path unless `save_as`; otherwise asks for a path in the Save project dialog
// (in `language`).
void save_project_now(StudioState& app, ui_kit::LanguageCode language, bool save_as);

}  // namespace veltrane
