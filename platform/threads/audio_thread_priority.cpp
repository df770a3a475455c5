#include "platform/threads/audio_thread_priority.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>

namespace veltrane {
namespace {

thread_local bool promoted = false;

}  // namespace

bool request_realtime_audio_priority() {
    sched_param parameters{};
    const int lowest = sched_get_priority_min(SCHED_FIFO);
    const int highest = sched_get_priority_max(SCHED_FIFO);
    // Below the very top, so the system's own watchdogs keep running above audio.
    parameters.sched_priority = std::clamp(highest - 10, lowest, highest);
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters) == 0;
}

void raise_audio_thread_priority(uint32_t, uint32_t) {
    if (promoted) return;
    promoted = request_realtime_audio_priority();
}

bool audio_thread_promoted() { return promoted; }

}  // namespace veltrane
