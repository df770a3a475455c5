/*
 * Tracks one job at a time through the busy flag: `send` sets it, the final reply or the worker's
 * end clears it, and only then can the parked request be taken.
 */
#include "app/shell/job_queue.h"

#include <utility>

namespace veltrane {

uint8_t JobQueue::send(JobRequest request) {
    if (busy_ || !worker_) return code_of(EngineError::Busy);
    // No job runs, so this cancel flag can only be a finished job's.
    worker_->progress().clear_cancel();
    // Read before the request is moved away.
    const bool open_type = is_open_type(request);
    if (worker_->try_send(std::move(request)) != TrySend::Sent) return code_of(EngineError::Busy);
    busy_ = true;
    running_open_type_ = open_type;
    return kSuccessCode;
}

void JobQueue::park(JobRequest request) {
    if (!worker_) return;
    parked_ = std::move(request);
    worker_->progress().request_cancel();
}

std::optional<JobReply> JobQueue::try_receive() {
    if (!worker_ || !busy_) return std::nullopt;
    if (std::optional<JobReply> reply = worker_->try_receive()) {
        // A decoded track is an interim reply: the same job still owes its analysis, so the queue
        // stays busy.
        if (!std::holds_alternative<reply::TrackDecoded>(*reply)) busy_ = false;
        return reply;
    }
    // Looked at only when no reply was waiting, so replies already queued are delivered first.
    if (!worker_->ended()) return std::nullopt;
    busy_ = false;
    return JobReply(reply::JobFailed{EngineError::Busy, {}, "the files worker stopped before it answered"});
}

std::optional<JobRequest> JobQueue::take_parked() {
    if (!worker_ || busy_) return std::nullopt;
    // The exchange empties the slot; a plain move would leave it engaged.
    return std::exchange(parked_, std::nullopt);
}

void JobQueue::shut_down() {
    worker_.reset();
    parked_.reset();
    busy_ = false;
}

}  // namespace veltrane
