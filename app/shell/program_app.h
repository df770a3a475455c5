#pragma once
// The standalone program's own parts of the studio: its audio devices (ALSA) and its file dialogs through the
// desktop's portal when there is one. A library of its own (veltrane_app_program), which the plug-in never
// links: there the host owns the devices, and dialogs are the studio's own chooser.

#include <optional>
#include <string>

#include "app/shell/studio_app.h"

namespace veltrane {

// The standalone program's settings: ALSA devices, the system's languages, real threads.
AppSettings program_app_settings();

// The standalone program's application object for the window the loop made, with the start file given on
// the command line and the update dialog's slot; an error when it cannot be built.
Result<std::unique_ptr<StudioApp>, std::string> build_app(toolkit::shell::CreationContext& creation,
                                                          std::optional<std::string> start_file,
                                                          UpdateDialogSlot update_dialog);

}  // namespace veltrane
