#include "app/shell/picker/portal_backend.h"

#include "platform/desktop/file_chooser_portal.h"

namespace veltrane {
namespace {

PortalFileRequest portal_request(const DialogDescription& description) {
    const DialogRequest& request = description.request;
    PortalFileRequest portal;
    portal.parent_window = description.parent_window;
    portal.title = request.title.value_or("");
    portal.save = request.save_name.has_value();
    portal.current_name = request.save_name.value_or("");
    if (!request.filters.empty()) {
        portal.filter_label = request.filters.front().label;
        portal.extensions = request.filters.front().extensions;
    }
    return portal;
}

DialogOutcome outcome_of(PortalAnswer answer) {
    switch (answer.kind) {
        case PortalAnswer::Chosen: return DialogOutcome::chosen(std::move(answer.path));
        case PortalAnswer::Cancelled: return DialogOutcome::cancelled();
        case PortalAnswer::Failed: break;
    }
    return DialogOutcome::failed();
}

class PortalDialog final : public RunningDialog {
public:
    PortalDialog(const DialogDescription& description, std::shared_ptr<DialogSlot> slot)
        : dialog_(portal_request(description),
                  [slot = std::move(slot)](PortalAnswer answer) { slot->finish(outcome_of(std::move(answer))); }) {}

private:
    PortalFileDialog dialog_;
};

}  // namespace

std::shared_ptr<DialogBackend> portal_backend() { return std::make_shared<BackendOf<PortalDialog>>(); }

}  // namespace veltrane
