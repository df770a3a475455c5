#pragma once
// Opening a file dialog for one of the program's needs: the request of the kind, its title in the UI
// language, handed to the application's file dialog host.

#include "app/shell/picker/dialog_request.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

struct StudioState;

// Saving a preset and the exports first end a Mix Assist proposals session, keeping what is being heard.
// False when another dialog is pending (nothing is opened then).
bool open_file_dialog(StudioState& app, DialogKind kind, ui_kit::LanguageCode language);

}  // namespace veltrane
