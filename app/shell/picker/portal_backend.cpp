#include "app/shell/picker/portal_backend.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "app/shell/picker/folder_listing.h"
#include "platform/desktop/file_chooser_portal.h"

namespace veltrane {
namespace {

// The desktop's dialog starts where the program's own would: in the first start folder that exists (none:
// where the portal likes). A save whose proposed name is already a file there also names that file, as
// saving over an existing file is asked for; a new name goes by name and folder alone.
void start_where_the_files_are(const DialogDescription& description, PortalFileRequest& portal) {
    portal.current_folder = first_existing_folder(description.start_folders).value_or("");
    if (!portal.save || portal.current_folder.empty() || portal.current_name.empty()) return;
    const std::string proposed = path_in_folder(portal.current_folder, portal.current_name);
    std::error_code error;
    if (std::filesystem::is_regular_file(proposed, error)) portal.current_file = proposed;
}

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
    start_where_the_files_are(description, portal);
    return portal;
}

DialogOutcome outcome_of(PortalAnswer answer) {
    switch (answer.kind) {
        case PortalAnswer::Chosen: return DialogOutcome::chosen(std::move(answer.path));
        case PortalAnswer::Cancelled: return DialogOutcome::cancelled();
        case PortalAnswer::Failed:
        case PortalAnswer::Unavailable: break;
    }
    return DialogOutcome::failed(std::move(answer.cause));
}

// The portal's dialog, or the fallback's once the portal turned out to be missing. Only the flag crosses
// threads: the portal's thread sets it and wakes the UI, which starts the fallback when it next draws.
class PortalDialog final : public RunningDialog {
public:
    PortalDialog(const DialogDescription& description, std::shared_ptr<DialogSlot> slot,
                 std::shared_ptr<DialogBackend> fallback)
        : description_(description), slot_(slot), fallback_(std::move(fallback)),
          portal_(portal_request(description), [slot, unavailable = unavailable_](PortalAnswer answer) {
              if (answer.kind != PortalAnswer::Unavailable) return slot->finish(outcome_of(std::move(answer)));
              unavailable->store(true, std::memory_order_release);
              slot->wake();
          }) {}

    void show(toolkit::Context& ctx) override {
        if (!fallen_back_ && unavailable_->load(std::memory_order_acquire)) {
            fallen_back_ = fallback_->start(description_, slot_);
        }
        if (fallen_back_) fallen_back_->show(ctx);
    }

private:
    DialogDescription description_;
    std::shared_ptr<DialogSlot> slot_;
    std::shared_ptr<DialogBackend> fallback_;
    std::shared_ptr<std::atomic<bool>> unavailable_ = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<RunningDialog> fallen_back_;
    PortalFileDialog portal_;  // last: dropped first, so its thread ends before the rest goes
};

class PortalBackend final : public DialogBackend {
public:
    explicit PortalBackend(std::shared_ptr<DialogBackend> fallback) : fallback_(std::move(fallback)) {}
    std::unique_ptr<RunningDialog> start(const DialogDescription& description,
                                         std::shared_ptr<DialogSlot> slot) override {
        return std::make_unique<PortalDialog>(description, std::move(slot), fallback_);
    }

private:
    std::shared_ptr<DialogBackend> fallback_;
};

}  // namespace

std::shared_ptr<DialogBackend> portal_backend(std::shared_ptr<DialogBackend> fallback) {
    return std::make_shared<PortalBackend>(std::move(fallback));
}

}  // namespace veltrane
