/*
 * Holds a stream to the monotonic clock by turning a frame number into an absolute due time and
 * sleeping towards it in short slices. Due times count from the origin set by the constructor or
 * the last restart, so an oversleep on one frame does not shift the next.
 */
#include "platform/audio/stream_pacer.h"

#include <algorithm>
#include <cerrno>

namespace veltrane {
namespace {

constexpr int64_t NANOS_PER_SECOND = 1'000'000'000;
constexpr int64_t STOP_CHECK_NANOS = 20'000'000;

int64_t to_nanos(const timespec& t) { return int64_t{t.tv_sec} * NANOS_PER_SECOND + t.tv_nsec; }

timespec from_nanos(int64_t nanos) {
    return timespec{static_cast<time_t>(nanos / NANOS_PER_SECOND), static_cast<long>(nanos % NANOS_PER_SECOND)};
}

int64_t now_nanos() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return to_nanos(now);
}

}  // namespace

StreamPacer::StreamPacer(uint32_t sample_rate, uint64_t lead_frames)
    : sample_rate_(std::max<uint32_t>(sample_rate, 1)), lead_frames_(lead_frames) {
    restart();
}

void StreamPacer::restart() { clock_gettime(CLOCK_MONOTONIC, &origin_); }

bool StreamPacer::wait_for_frame(uint64_t frame, const std::atomic<bool>& stop) const {
    if (frame <= lead_frames_) return !stop.load(std::memory_order_acquire);
    const uint64_t due_frames = frame - lead_frames_;
    // Whole seconds and the remainder are converted apart because due_frames times 1e9 would
    // overflow int64 after about 53 hours at 48 kHz. With a lead of 1440, frame 1920 is due 480
    // frames, or 10 ms, after the origin.
    const int64_t due = to_nanos(origin_) + static_cast<int64_t>(due_frames / sample_rate_) * NANOS_PER_SECOND +
                        static_cast<int64_t>(due_frames % sample_rate_) * NANOS_PER_SECOND / sample_rate_;
    while (!stop.load(std::memory_order_acquire)) {
        const int64_t now = now_nanos();
        if (now >= due) return true;
        const timespec until = from_nanos(std::min(due, now + STOP_CHECK_NANOS));
        // The deadline is absolute, so a sleep cut short by a signal resumes with the same value.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }
    return false;
}

}  // namespace veltrane
