/*
 * Promotes the calling thread to real-time scheduling through a replaceable function and keeps the
 * reason of the first refusal for another thread to read. raise_audio_thread_priority checks a
 * per-thread flag and then calls the current promoter. The default promoter makes the pthread
 * request and, when it fails, passes the error's text to the process-wide record, whose atomic
 * state decides who may write or read it.
 */
#include "platform/threads/audio_thread_priority.h"

#include <pthread.h>
#include <sched.h>
#include <string.h>

#include <algorithm>
#include <cerrno>

namespace veltrane {
namespace {

constexpr uint32_t kMinPromotionRate = 8000;

thread_local bool promoted = false;

bool request_fifo_scheduling(uint32_t, uint32_t) {
    const int refused = request_realtime_audio_priority();
    if (refused != 0) priority_refusal().record(priority_refusal_text(refused));
    return refused == 0;
}

std::atomic<AudioThreadPromoter> current_promoter{request_fifo_scheduling};

}  // namespace

int request_realtime_audio_priority() {
    sched_param parameters{};
    parameters.sched_priority = audio_realtime_level();
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters);
}

int audio_realtime_level() { return sched_get_priority_min(SCHED_FIFO); }

std::string_view priority_refusal_text(int error) {
    if (error == EPERM) return "not permitted";
    // glibc returns a constant string here, or null for an unknown error number, so the view stays
    // valid after the call.
    const char* description = strerrordesc_np(error);
    return description != nullptr ? description : "refused";
}

AudioThreadPromoter set_audio_thread_promoter(AudioThreadPromoter promoter) {
    return current_promoter.exchange(promoter);
}

void raise_audio_thread_priority(uint32_t buffer_frames, uint32_t sample_rate) {
    if (promoted) return;
    promoted = current_promoter.load()(buffer_frames, std::max(sample_rate, kMinPromotionRate));
}

bool audio_thread_promoted() { return promoted; }

// One writer claims the record; the reader sees it only once it is complete.
void PriorityRefusal::record(std::string_view why) {
    uint8_t empty = Empty;
    if (!state_.compare_exchange_strong(empty, Writing, std::memory_order_acquire)) return;
    length_ = std::min(why.size(), text_.size());
    std::copy_n(why.begin(), length_, text_.begin());
    // Pairs with the acquire in take: a reader that sees Written also sees the finished text_ and
    // length_.
    state_.store(Written, std::memory_order_release);
}

std::optional<std::string> PriorityRefusal::take() {
    uint8_t written = Written;
    if (!state_.compare_exchange_strong(written, Taken, std::memory_order_acquire)) return std::nullopt;
    return std::string(text_.data(), length_);
}

PriorityRefusal& priority_refusal() {
    static PriorityRefusal record;
    return record;
}

}  // namespace veltrane
