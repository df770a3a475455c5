#pragma once
// How a slow job reports how far it has come and learns that the user cancelled.
//
// One JobProgress record lives as long as the job worker and is shared between it and the user
// interface. Job stages use it in one of two forms: a ProgressReporter (stored fractions, wakes at most
// every 40 ms) or a ProgressSink (a callable handed to file readers and writers, wakes on whole-percent
// changes).

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "engine/api/wake_handle.h"

namespace veltrane {

class ProgressReporter;

class JobProgress {
public:
    explicit JobProgress(WakeHandle wake) : wake_(std::move(wake)) {}
    JobProgress(const JobProgress&) = delete;
    JobProgress& operator=(const JobProgress&) = delete;

    // The user interface's side.
    float progress() const { return progress_.load(std::memory_order_relaxed); }
    void request_cancel() { cancel_.store(true, std::memory_order_relaxed); }
    // Before a new job is handed to the worker after a cancelled one.
    void clear_cancel() { cancel_.store(false, std::memory_order_relaxed); }

    // The worker's side.
    bool cancel_requested() const { return cancel_.load(std::memory_order_relaxed); }
    void wake() const { wake_(); }

private:
    friend void store_progress(ProgressReporter& reporter, float x);
    friend bool report_job_progress(JobProgress& record, float x);

    WakeHandle wake_;
    // Each cell stands alone: nothing is published through them but their own value.
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> cancel_{false};
};

std::shared_ptr<JobProgress> make_job_progress(WakeHandle wake);

// Where a reporter reads the time; tests pass a fake.
using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

// One job stage's view of the record. The 40 ms wake timer starts when the reporter is made.
class ProgressReporter {
public:
    explicit ProgressReporter(JobProgress& record, MonotonicClock clock = &std::chrono::steady_clock::now);

    bool cancel_requested() const { return record_.cancel_requested(); }

    static constexpr std::chrono::milliseconds kWakeInterval{40};

private:
    friend void store_progress(ProgressReporter& reporter, float x);

    JobProgress& record_;
    MonotonicClock clock_;
    std::chrono::steady_clock::time_point last_wake_;
};

// Stores x (clamped to 0..1) and wakes the user interface when 40 ms or more have passed since the last
// wake. The caller then looks at cancel_requested() and stops with Cancelled when it is set.
void store_progress(ProgressReporter& reporter, float x);

// Answers true to go on, false to stop.
using ProgressSink = std::function<bool(float)>;

// Stores clamp(x, 0, 1), wakes the user interface when the whole-percent value changed, and answers false
// once the user has cancelled.
bool report_job_progress(JobProgress& record, float x);

// A sink over the record; it keeps the record alive.
ProgressSink job_progress_sink(std::shared_ptr<JobProgress> record);

// A child sink that forwards offset + x * scale to its parent and answers what the parent answers.
ProgressSink progress_subrange(ProgressSink parent, float offset, float scale);

}  // namespace veltrane
