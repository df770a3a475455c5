#include "platform/threads/audio_thread_priority.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>

namespace veltrane {
namespace {

constexpr uint32_t kMinPromotionRate = 8000;

thread_local bool promoted = false;

bool request_fifo_scheduling(uint32_t, uint32_t) { return request_realtime_audio_priority(); }

std::atomic<AudioThreadPromoter> current_promoter{request_fifo_scheduling};

}  // namespace

bool request_realtime_audio_priority() {
    sched_param parameters{};
    // The lowest FIFO level already runs ahead of every normally scheduled thread, and leaves the system's
    // own real-time threads above audio.
    parameters.sched_priority = sched_get_priority_min(SCHED_FIFO);
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters) == 0;
}

AudioThreadPromoter set_audio_thread_promoter(AudioThreadPromoter promoter) {
    return current_promoter.exchange(promoter);
}

void raise_audio_thread_priority(uint32_t buffer_frames, uint32_t sample_rate) {
    if (promoted) return;
    promoted = current_promoter.load()(buffer_frames, std::max(sample_rate, kMinPromotionRate));
}

bool audio_thread_promoted() { return promoted; }

}  // namespace veltrane
