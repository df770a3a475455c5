#pragma once
// Dialogs as the program's own chooser inside the window: the dialog is drawn after the page each frame
// while it is pending, and answers its slot on the UI thread when the person chooses or cancels.

#include <memory>

#include "app/shell/picker/dialog_backend.h"

namespace veltrane {

std::shared_ptr<DialogBackend> chooser_backend();

}  // namespace veltrane
