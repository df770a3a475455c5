/*
 * Runs the in-window chooser as a dialog: each show call draws it from its kept state, and the
 * first outcome, chosen or cancelled, is handed to the slot.
 */
#include "app/shell/picker/chooser_backend.h"

#include "app/shell/picker/chooser_view.h"

namespace veltrane {
namespace {

class ChooserDialog final : public RunningDialog {
public:
    ChooserDialog(const DialogDescription& description, std::shared_ptr<DialogSlot> slot)
        : state_(open_chooser(description.request, chooser_start_folder(description.start_folders))),
          slot_(std::move(slot)) {}

    void show(toolkit::Context& ctx) override {
        // Once answered the dialog draws nothing more, so the slot is finished only once.
        if (finished_) return;
        if (std::optional<DialogOutcome> outcome = show_chooser(ctx, state_)) {
            finished_ = true;
            slot_->finish(std::move(*outcome));
        }
    }

private:
    ChooserState state_;
    std::shared_ptr<DialogSlot> slot_;
    bool finished_ = false;
};

}  // namespace

std::shared_ptr<DialogBackend> chooser_backend() { return std::make_shared<BackendOf<ChooserDialog>>(); }

}  // namespace veltrane
