#include "app/shell/picker/system_dialogs.h"

#include "app/shell/picker/chooser_backend.h"
#include "app/shell/picker/portal_backend.h"
#include "platform/desktop/file_chooser_portal.h"

namespace veltrane {
namespace {

// Asks the session bus at every dialog, so a portal that starts or stops later is noticed.
class SystemBackend final : public DialogBackend {
public:
    std::unique_ptr<RunningDialog> start(const DialogDescription& description,
                                         std::shared_ptr<DialogSlot> slot) override {
        DialogBackend& backend = file_chooser_portal_available() ? *portal_ : *chooser_;
        return backend.start(description, std::move(slot));
    }

private:
    std::shared_ptr<DialogBackend> portal_ = portal_backend();
    std::shared_ptr<DialogBackend> chooser_ = chooser_backend();
};

}  // namespace

std::shared_ptr<DialogBackend> system_dialog_backend() { return std::make_shared<SystemBackend>(); }

}  // namespace veltrane
