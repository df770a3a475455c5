#pragma once
// Dialogs as the desktop's own file chooser through the XDG desktop portal. The answer arrives on the
// portal dialog's thread and goes into the slot, which wakes the UI; the host takes it on the UI thread.
// When no portal answers, the dialog of `fallback` takes over, started on the UI thread in the next frame.

#include <memory>

#include "app/shell/picker/dialog_backend.h"

namespace veltrane {

std::shared_ptr<DialogBackend> portal_backend(std::shared_ptr<DialogBackend> fallback);

}  // namespace veltrane
