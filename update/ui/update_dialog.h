#pragma once
// The update dialog's controller, run by the standalone program after the studio frame, every frame. The
// first frame loads the update preferences and keeps one shared state for the run in the context's memory;
// each frame then starts the daily check when it is due, draws the window while it is open and turns the
// window's actions into work on worker threads. UI thread.
#include <memory>
#include <string_view>

#include "toolkit/context.h"
#include "update/ui/updater_state.h"

namespace veltrane::update {

// With the real services.
void update_dialog(toolkit::Context& ctx, std::string_view product, std::string_view running_version);

// With the given services, used from the first frame on (tests).
void update_dialog(toolkit::Context& ctx, std::string_view product, std::string_view running_version,
                   const UpdateServices& services);

// The program's way to run the dialog: `update_dialog` with the real services, and when dropped (the program
// drops its application before the context) the running workers' way to the context is cut, so a worker that
// ends later never reaches a context being torn down.
class UpdateDialogKeeper {
public:
    UpdateDialogKeeper() = default;
    UpdateDialogKeeper(const UpdateDialogKeeper&) = delete;
    UpdateDialogKeeper& operator=(const UpdateDialogKeeper&) = delete;
    ~UpdateDialogKeeper();

    void run(toolkit::Context& ctx, std::string_view product, std::string_view running_version);

private:
    std::shared_ptr<RepaintLink> link_;
};

// The run's state, once the first frame made it; null before.
std::shared_ptr<UpdaterState> find_updater_state(toolkit::Context& ctx);

}  // namespace veltrane::update
