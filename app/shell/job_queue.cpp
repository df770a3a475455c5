#include "app/shell/job_queue.h"

namespace veltrane {

JobAdmission JobQueue::submit(JobRequest request) {
    if (!worker_) return JobAdmission::NotRunning;
    if (!busy_) return send_now(std::move(request));
    if (!is_open_type(request) || !running_open_type_) return JobAdmission::Refused;
    parked_ = std::move(request);  // replaces an older parked open
    worker_->progress().request_cancel();
    return JobAdmission::Parked;
}

JobAdmission JobQueue::send_now(JobRequest request) {
    // No job runs, so this cancel flag can only be a finished job's.
    worker_->progress().clear_cancel();
    const bool open_type = is_open_type(request);
    if (worker_->try_send(std::move(request)) != TrySend::Sent) return JobAdmission::Refused;
    busy_ = true;
    running_open_type_ = open_type;
    return JobAdmission::Sent;
}

std::optional<JobReply> JobQueue::try_receive() {
    if (!worker_ || !busy_) return std::nullopt;
    if (std::optional<JobReply> reply = worker_->try_receive()) {
        if (!std::holds_alternative<reply::TrackDecoded>(*reply)) busy_ = false;
        return reply;
    }
    if (!worker_->ended()) return std::nullopt;
    busy_ = false;
    return JobReply(reply::JobFailed{EngineError::Busy});
}

bool JobQueue::submit_parked() {
    if (!worker_ || busy_ || !parked_) return false;
    JobRequest request = std::move(*parked_);
    parked_.reset();
    return send_now(std::move(request)) == JobAdmission::Sent;
}

}  // namespace veltrane
