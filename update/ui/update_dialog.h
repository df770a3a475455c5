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

// The run's state, once the first frame made it; null before.
std::shared_ptr<UpdaterState> find_updater_state(toolkit::Context& ctx);

}  // namespace veltrane::update
