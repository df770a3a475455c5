#include "app/shell/studio_state.h"

namespace veltrane {

StudioState::~StudioState() {
    wake.detach();
    audition.close_session();
    presets.reset();  // closes both channels, then joins
    jobs.shut_down();  // cancels the running job, closes both channels, joins; drops the parked request
    playback.worker = IoWorker();  // ends the session with a stop command, closes both queues, joins
}

}  // namespace veltrane
