/*
 * Keeps the one dialog that may be running and carries its result from the backend to the poller.
 * Opening turns the parent window, the request and a list of start folders into a description, and
 * gives it to the backend with a shared slot. Polling empties that slot, makes the host idle and
 * remembers a chosen file's folder for later dialogs. Backend, parent window and current files are
 * read at the moment of opening, so changing them does not touch a dialog already pending.
 */
#include "app/shell/picker/file_dialog_host.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/shell/picker/chooser_backend.h"

namespace veltrane {

FileDialogHost::FileDialogHost() : FileDialogHost(chooser_backend()) {}

FileDialogHost::FileDialogHost(std::shared_ptr<DialogBackend> backend) : backend_(std::move(backend)) {
    // With an error_code an unreadable working folder does not throw; working_folder_ then stays
    // empty.
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    if (!error) working_folder_ = working.string();
}

FileDialogHost::~FileDialogHost() {
    if (!pending_) return;
    // The slot is shared with the backend's side, so it is abandoned before the dialog is
    // destroyed.
    pending_->slot->abandon();
    pending_->dialog.reset();
}

void init_file_dialog_host(FileDialogHost& host, std::optional<uint64_t> x11_window) {
    host.parent_window_.clear();
    if (!x11_window) return;
    char text[32];
    std::snprintf(text, sizeof text, "x11:%llx", static_cast<unsigned long long>(*x11_window));
    host.parent_window_ = text;
}

void set_file_dialog_backend(FileDialogHost& host, std::shared_ptr<DialogBackend> backend) {
    host.backend_ = std::move(backend);
}

void set_file_dialog_current_files(FileDialogHost& host, std::vector<std::string> paths) {
    host.current_files_ = std::move(paths);
}

bool open_file_dialog_async(FileDialogHost& host, DialogKind kind, DialogRequest request, const WakeHandle& wake) {
    if (host.pending_) return false;
    auto slot = std::make_shared<DialogSlot>([wake] { wake(); });
    DialogDescription description{host.parent_window_, std::move(request), {}};
    // From the working folder "/music", "takes/a.wav" gives the start folder "/music/takes".
    for (const std::string& file : host.current_files_) {
        // An absolute path replaces the working folder.
        const std::filesystem::path path = std::filesystem::path(host.working_folder_) / file;
        description.start_folders.push_back(path.parent_path().string());
    }
    // Last in preference; empty until a file has been chosen, and first_existing_folder skips
    // empty candidates.
    description.start_folders.push_back(host.last_chosen_folder_);
    std::unique_ptr<RunningDialog> dialog = host.backend_->start(description, slot);
    host.pending_ = FileDialogHost::Pending{kind, slot, std::move(dialog)};
    slot->wake();
    return true;
}

std::optional<FinishedDialog> poll_file_dialog(FileDialogHost& host) {
    if (!host.pending_) return std::nullopt;
    std::optional<DialogOutcome> outcome = host.pending_->slot->take();
    if (!outcome) return std::nullopt;
    // Copied out because reset() below destroys the record that holds it.
    const DialogKind kind = host.pending_->kind;
    host.pending_->slot->abandon();
    host.pending_.reset();
    if (outcome->kind == DialogOutcome::Chosen) {
        host.last_chosen_folder_ = std::filesystem::path(outcome->path).parent_path().string();
    }
    return FinishedDialog{kind, std::move(*outcome)};
}

void show_file_chooser(FileDialogHost& host, toolkit::Context& ctx) {
    if (host.pending_ && host.pending_->dialog) host.pending_->dialog->show(ctx);
}

}  // namespace veltrane
