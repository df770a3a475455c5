/*
 * Carries a job's progress to the user interface through the shared JobProgress record. Reporters
 * limit wakes by elapsed time and sinks by whole-percent changes, but both store every value,
 * clamped to 0..1.
 */
#include "engine/api/job_progress.h"

#include <cmath>

#include "base/numbers.h"

namespace veltrane {
namespace {

// Computed in single precision on purpose: 0.51f must count as 51 %, which it does in float but not
// after widening to double (0.50999999...).
float whole_percent(float fraction) { return std::floor(100.0f * fraction); }

}  // namespace

std::shared_ptr<JobProgress> make_job_progress(WakeHandle wake) {
    return std::make_shared<JobProgress>(std::move(wake));
}

ProgressReporter::ProgressReporter(JobProgress& record, MonotonicClock clock)
    : record_(record), clock_(std::move(clock)), last_wake_(clock_()) {}

void store_progress(ProgressReporter& reporter, float x) {
    reporter.record_.progress_.store(clampf(x, 0.0f, 1.0f), std::memory_order_relaxed);
    const auto now = reporter.clock_();
    // After a wake at 0 ms, calls at 10, 39 and 45 ms wake only at 45, and the next wake comes at
    // 85 or later.
    if (now - reporter.last_wake_ >= ProgressReporter::kWakeInterval) {
        reporter.record_.wake();
        reporter.last_wake_ = now;
    }
}

bool report_job_progress(JobProgress& record, float x) {
    const float next = clampf(x, 0.0f, 1.0f);
    // The exchange yields the old value for the comparison: 0.504 to 0.509 stays at 50 % and is
    // silent, 0.509 to 0.511 wakes.
    const float previous = record.progress_.exchange(next, std::memory_order_relaxed);
    if (whole_percent(next) != whole_percent(previous)) record.wake();
    return !record.cancel_requested();
}

ProgressSink job_progress_sink(std::shared_ptr<JobProgress> record) {
    return [record = std::move(record)](float x) { return report_job_progress(*record, x); };
}

ProgressSink progress_subrange(ProgressSink parent, float offset, float scale) {
    // No clamping here, only at the record. With offset 0.7 and scale 0.3, x = 0.5 reaches the
    // parent as 0.85.
    return [parent = std::move(parent), offset, scale](float x) { return parent(offset + x * scale); };
}

}  // namespace veltrane
