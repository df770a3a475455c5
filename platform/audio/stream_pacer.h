#pragma once
// Keeps a stream in step with CLOCK_MONOTONIC: before moving frame n it waits until the clock is no more
// than `lead_frames` behind that frame's time. Waits are absolute (clock_nanosleep TIMER_ABSTIME), so late
// wake-ups never add up to drift.

#include <atomic>
#include <cstdint>
#include <ctime>

namespace veltrane {

class StreamPacer {
public:
    StreamPacer(uint32_t sample_rate, uint64_t lead_frames);

    // Takes the current time as the time of frame 0.
    void restart();

    // Sleeps until frame `frame` may be moved, or until `stop` is set (looked at least every 20 ms).
    // Answers false when it returned because of `stop`.
    bool wait_for_frame(uint64_t frame, const std::atomic<bool>& stop) const;

private:
    uint32_t sample_rate_;
    uint64_t lead_frames_;
    timespec origin_{};
};

}  // namespace veltrane
