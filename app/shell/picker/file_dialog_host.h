#pragma once
// The file dialog host: at most one file dialog at a time, remembered with what it was opened for. Opening
// never blocks; the controller polls the host every frame and routes the outcome by its kind. UI thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/picker/dialog_backend.h"
#include "app/shell/picker/dialog_request.h"
#include "engine/api/wake_handle.h"

namespace veltrane {

struct FinishedDialog {
    DialogKind kind = DialogKind::OpenAudio;
    DialogOutcome outcome;
    bool operator==(const FinishedDialog&) const = default;
};

class FileDialogHost {
public:
    // Dialogs through the studio's own chooser; the program puts the desktop's portal in front of it
    // (set_file_dialog_backend with system_dialog_backend).
    FileDialogHost();
    // Dialogs through `backend` (tests).
    explicit FileDialogHost(std::shared_ptr<DialogBackend> backend);
    FileDialogHost(const FileDialogHost&) = delete;
    FileDialogHost& operator=(const FileDialogHost&) = delete;
    // Drops a pending dialog: its result is lost and its waker released.
    ~FileDialogHost();

    bool pending() const { return pending_.has_value(); }

private:
    friend void init_file_dialog_host(FileDialogHost&, std::optional<uint64_t>);
    friend void set_file_dialog_backend(FileDialogHost&, std::shared_ptr<DialogBackend>);
    friend void set_file_dialog_current_files(FileDialogHost&, std::vector<std::string>);
    friend bool open_file_dialog_async(FileDialogHost&, DialogKind, DialogRequest, const WakeHandle&);
    friend std::optional<FinishedDialog> poll_file_dialog(FileDialogHost&);
    friend void show_file_chooser(FileDialogHost&, toolkit::Context&);

    struct Pending {
        DialogKind kind;
        std::shared_ptr<DialogSlot> slot;
        std::unique_ptr<RunningDialog> dialog;
    };

    std::shared_ptr<DialogBackend> backend_;
    std::string parent_window_;     // the template's parent; empty until the main window is known
    std::vector<std::string> current_files_;  // the files the program has open, the most fitting first
    // The working folder when the program started, against which a file named relative to it on the command
    // line is found; empty when it could not be read.
    std::string working_folder_;
    std::string last_chosen_folder_;  // the folder of the last chosen file of this run
    std::optional<Pending> pending_;
};

// Makes the main window (its X11 id; none when unknown) the parent of every later dialog.
void init_file_dialog_host(FileDialogHost& host, std::optional<uint64_t> x11_window);

// Shows later dialogs through `backend` (tests put their fake here); a pending dialog runs on where it is.
void set_file_dialog_backend(FileDialogHost& host, std::shared_ptr<DialogBackend> backend);

// The files the program has open, the one that fits the next dialog best first: a dialog starts in the
// folder of the first of them, else in the folder of the last chosen file. A relative path (a start file as
// typed on the command line) is taken from the working folder the host was made in.
void set_file_dialog_current_files(FileDialogHost& host, std::vector<std::string> paths);

// Starts the dialog and wakes the UI once, so the next frame polls: true. False, and nothing else, while a
// dialog is pending.
bool open_file_dialog_async(FileDialogHost& host, DialogKind kind, DialogRequest request, const WakeHandle& wake);

// Nothing while idle or while the dialog runs; once it has finished, its kind and outcome, and the host is
// idle again.
std::optional<FinishedDialog> poll_file_dialog(FileDialogHost& host);

// Draws the pending dialog when it is the program's own chooser; call after the page, every frame.
void show_file_chooser(FileDialogHost& host, toolkit::Context& ctx);

}  // namespace veltrane
