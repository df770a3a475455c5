#pragma once
// The program's dialog backend: the desktop's file chooser through the portal when the session bus has
// one, else the program's own chooser drawn inside the window.

#include <memory>

#include "app/shell/picker/dialog_backend.h"

namespace veltrane {

std::shared_ptr<DialogBackend> system_dialog_backend();

}  // namespace veltrane
