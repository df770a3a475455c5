#pragma once
// What the window keeps of the worker "Veltrane files". At most one job runs; the window never waits on
// the worker: a job is handed over only while none runs, so the job channel is always empty then, and
// replies are taken without waiting. An open-type request (demo, project, audio) during an open-type job
// cancels the running job and is parked until the worker reports back, so the newest open wins; any other
// request while a job runs is refused.

#include <memory>
#include <optional>

#include "engine/service/job_runner.h"

namespace veltrane {

enum class JobAdmission {
    Sent,        // the worker runs it now
    Parked,      // it runs once the cancelled open-type job has replied
    Refused,     // another job runs, or the worker has ended: "Finish the current task first"
    NotRunning,  // the worker never started; the request is dropped silently
};

class JobQueue {
public:
    // None when the worker could not be started.
    explicit JobQueue(std::unique_ptr<JobWorker> worker) : worker_(std::move(worker)) {}

    JobAdmission submit(JobRequest request);

    // The next reply, never waiting. A final reply ends the running job; a worker that ended while a job
    // ran answers that job with JobFailed Busy.
    std::optional<JobReply> try_receive();

    // Hands the parked request over once no job runs; true when one was sent.
    bool submit_parked();

    bool running() const { return worker_ != nullptr; }
    bool busy() const { return busy_; }
    bool has_parked() const { return parked_.has_value(); }
    // The record the progress bar reads and the cancel button sets; none when the worker never started.
    JobProgress* progress() { return worker_ ? &worker_->progress() : nullptr; }

private:
    JobAdmission send_now(JobRequest request);

    // Dropping it cancels the running job, closes both channels and joins the thread.
    std::unique_ptr<JobWorker> worker_;
    std::optional<JobRequest> parked_;
    bool busy_ = false;
    bool running_open_type_ = false;
};

}  // namespace veltrane
