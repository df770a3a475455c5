#include "app/shell/picker/system_dialogs.h"

#include "app/shell/picker/chooser_backend.h"
#include "app/shell/picker/portal_backend.h"

namespace veltrane {

// Each dialog asks the session bus afresh, so a portal that starts or stops later is noticed.
std::shared_ptr<DialogBackend> system_dialog_backend() { return portal_backend(chooser_backend()); }

}  // namespace veltrane
