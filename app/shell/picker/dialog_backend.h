#pragma once
// The seam between the file dialog host and whatever shows the dialog: the desktop's file chooser through
// the portal, the program's own chooser, or a test's fake. A backend starts one dialog and answers it
// through a shared slot, from any thread; the host takes the answer on the UI thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/picker/dialog_request.h"

namespace veltrane {

namespace toolkit {
class Context;
}

// How a dialog ended.
struct DialogOutcome {
    enum Kind : uint8_t { Chosen = 0, Cancelled = 1, Failed = 2 };
    Kind kind = Cancelled;
    std::string path;   // Chosen: the absolute local path
    std::string cause;  // Failed: what went wrong, when known

    static DialogOutcome chosen(std::string path) { return {Chosen, std::move(path), {}}; }
    static DialogOutcome cancelled() { return {Cancelled, {}, {}}; }
    static DialogOutcome failed(std::string cause = {}) { return {Failed, {}, std::move(cause)}; }
    bool operator==(const DialogOutcome&) const = default;
};

// The answer of one running dialog. The backend calls `finish` once from any thread (later calls change
// nothing); it stores the outcome and calls the waker, which asks the UI for a frame. The host takes the
// outcome on the UI thread, and abandons the slot when it drops the dialog: the waker is released then and
// never called again.
class DialogSlot {
public:
    explicit DialogSlot(std::function<void()> waker);

    void finish(DialogOutcome outcome);
    // Calls the waker while the slot is not abandoned.
    void wake();
    std::optional<DialogOutcome> take();
    void abandon();

private:
    std::mutex mutex_;
    std::function<void()> waker_;
    std::optional<DialogOutcome> outcome_;
    bool finished_ = false;
};

// Everything a backend gets for one dialog.
struct DialogDescription {
    std::string parent_window;  // "x11:<window id in hex>", or empty without a parent
    DialogRequest request;
    // The program's own chooser starts in the first of these that is a folder; none is: the home folder.
    std::vector<std::string> start_folders;
};

// A started dialog. Dropping it ends the dialog and any thread of its own; it never calls the slot after.
class RunningDialog {
public:
    virtual ~RunningDialog() = default;
    // Draws the dialog inside the window when it is one of the program's own; called every frame it runs.
    virtual void show(toolkit::Context&) {}
};

class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    virtual std::unique_ptr<RunningDialog> start(const DialogDescription& description,
                                                 std::shared_ptr<DialogSlot> slot) = 0;
};

// A backend whose every dialog is a `Dialog` made from the description and the slot.
template <typename Dialog>
class BackendOf final : public DialogBackend {
public:
    std::unique_ptr<RunningDialog> start(const DialogDescription& description,
                                         std::shared_ptr<DialogSlot> slot) override {
        return std::make_unique<Dialog>(description, std::move(slot));
    }
};

}  // namespace veltrane
