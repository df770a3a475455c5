#pragma once
// The controller half of every frame, run before anything is drawn: without ever waiting it folds into
// the application whatever the workers and the toolkit delivered since the last frame, in a fixed order:
// the presets worker's reply, the window's focus, the page's reset request, a finished file dialog, a
// dropped file, the job worker's replies and parked request, a request to close the window, the device
// worker's events, the live analysis, the Mix Assist upkeep and, hosted, the host's sample rate.

namespace veltrane {

struct StudioState;
namespace toolkit {
class Context;
}

void poll_controller(StudioState& app, toolkit::Context& ctx);

}  // namespace veltrane
