#pragma once
// What the window keeps of the worker "Veltrane files": the handle, the parked request and whether the
// running job opens something. At most one job runs; the window never waits on the worker: a job is handed
// over only while none runs, so the job channel is always empty then, and replies are taken without
// waiting. Which request is sent, parked or refused is the application's admission rule (`submit_job`).

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/jobs/job_runner.h"

namespace veltrane {

class JobQueue {
public:
    // None when the worker was not started.
    explicit JobQueue(std::unique_ptr<JobWorker> worker = nullptr) : worker_(std::move(worker)) {}

    // Hands the request over: kSuccessCode, or Busy's code while a job runs, when the worker never started or
    // when it has ended (the request is dropped then).
    uint8_t send(JobRequest request);

    // Keeps `request` (replacing an older parked one) until the running job has replied, and asks that job
    // to stop.
    void park(JobRequest request);

    // The next reply, never waiting. A final reply ends the running job; a worker that ended while a job
    // ran answers that job with JobFailed Busy.
    std::optional<JobReply> try_receive();

    // The parked request, taken out, once no job runs; the caller submits it like a new one.
    std::optional<JobRequest> take_parked();

    // Cancels the running job, closes both channels and joins the thread, then drops the parked request.
    void shut_down();

    bool running() const { return worker_ != nullptr; }
    bool busy() const { return busy_; }
    bool running_open_type() const { return busy_ && running_open_type_; }
    bool has_parked() const { return parked_.has_value(); }
    // The record the progress bar reads and the cancel button sets; none when the worker never started.
    JobProgress* progress() { return worker_ ? &worker_->progress() : nullptr; }

private:
    std::unique_ptr<JobWorker> worker_;
    std::optional<JobRequest> parked_;
    bool busy_ = false;
    bool running_open_type_ = false;
};

}  // namespace veltrane
