#include "app/shell/picker/system_dialogs.h"

namespace veltrane {
namespace {

// Until the desktop and in-window choosers arrive: a dialog that stays open.
class IdleBackend final : public DialogBackend {
public:
    std::unique_ptr<RunningDialog> start(const DialogDescription&, std::shared_ptr<DialogSlot>) override {
        return std::make_unique<RunningDialog>();
    }
};

}  // namespace

std::shared_ptr<DialogBackend> system_dialog_backend() { return std::make_shared<IdleBackend>(); }

}  // namespace veltrane
