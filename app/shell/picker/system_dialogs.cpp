#include "app/shell/picker/system_dialogs.h"

#include "app/shell/picker/chooser_backend.h"

namespace veltrane {

std::shared_ptr<DialogBackend> system_dialog_backend() { return chooser_backend(); }

}  // namespace veltrane
