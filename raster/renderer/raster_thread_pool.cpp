#include "raster/renderer/raster_thread_pool.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace veltrane::raster {
namespace {

class Pool {
  public:
    ~Pool() { stop_workers(); }

    void add_lease() {
        const std::scoped_lock lock(lifecycle_);
        if (leases_++ == 0) start_workers();
    }

    void drop_lease() {
        const std::scoped_lock lock(lifecycle_);
        if (--leases_ == 0) stop_workers();
    }

    void set_thread_count(std::size_t threads) {
        const std::scoped_lock lock(lifecycle_);
        threads_.store(threads);
        if (!workers_.empty()) {
            stop_workers();
            start_workers();
        }
    }

    std::size_t thread_count() const {
        if (const std::size_t threads = threads_.load(); threads != 0) return threads;
        const unsigned processors = std::thread::hardware_concurrency();
        return processors == 0 ? 1 : processors;
    }

    void shutdown() {
        const std::scoped_lock lock(lifecycle_);
        stop_workers();
    }

    void run(std::size_t job_count, JobRef job) {
        std::unique_lock fan_out(fan_out_, std::try_to_lock);
        if (!fan_out.owns_lock() || worker_count_ == 0 || job_count < 2) {
            for (std::size_t index = 0; index < job_count; ++index) job(index);
            return;
        }
        const std::size_t helpers = std::min(worker_count_, job_count - 1);
        {
            const std::scoped_lock lock(work_);
            job_ = &job;
            job_count_ = job_count;
            next_.store(0, std::memory_order_relaxed);
            failure_ = nullptr;
            tickets_ = helpers;
            outstanding_ = helpers;
        }
        work_ready_.notify_all();
        take_jobs(job, job_count);

        std::exception_ptr failure;
        {
            std::unique_lock lock(work_);
            // Every job has been taken: a helper not yet woken has nothing left to do, so its ticket is
            // withdrawn rather than waited for (on a busy machine its wake-up can take longer than the work).
            outstanding_ -= tickets_;
            tickets_ = 0;
            // Every helper that joined hands its ticket back, so none still holds this fan-out's job when it
            // returns.
            work_done_.wait(lock, [&] { return outstanding_ == 0; });
            job_ = nullptr;
            failure = std::exchange(failure_, nullptr);
        }
        if (failure) std::rethrow_exception(failure);
    }

  private:
    void take_jobs(JobRef job, std::size_t job_count) {
        for (;;) {
            const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed);
            if (index >= job_count) return;
            try {
                job(index);
            } catch (...) {
                next_.store(job_count, std::memory_order_relaxed);  // start no further jobs
                const std::scoped_lock lock(work_);
                if (!failure_) failure_ = std::current_exception();
            }
        }
    }

    void worker_loop() {
        std::unique_lock lock(work_);
        for (;;) {
            work_ready_.wait(lock, [&] { return stopping_ || tickets_ > 0; });
            if (stopping_) return;
            --tickets_;
            const JobRef job = *job_;
            const std::size_t job_count = job_count_;
            lock.unlock();
            take_jobs(job, job_count);
            lock.lock();
            if (--outstanding_ == 0) work_done_.notify_all();
        }
    }

    // Both under lifecycle_.
    void start_workers() {
        const std::scoped_lock fan_out(fan_out_);
        stopping_ = false;
        const std::size_t count = thread_count() - 1;
        workers_.reserve(count);
        for (std::size_t i = 0; i < count; ++i) workers_.emplace_back([this] { worker_loop(); });
        worker_count_ = count;
    }

    void stop_workers() {
        const std::scoped_lock fan_out(fan_out_);  // waits for a running fan-out to end
        {
            const std::scoped_lock lock(work_);
            stopping_ = true;
        }
        work_ready_.notify_all();
        for (std::thread& worker : workers_) worker.join();
        workers_.clear();
        worker_count_ = 0;
    }

    std::mutex lifecycle_;  // leases, thread count, starting and stopping
    std::size_t leases_ = 0;
    std::atomic<std::size_t> threads_{0};
    std::vector<std::thread> workers_;

    std::mutex fan_out_;  // held by the fan-out running on the workers
    std::size_t worker_count_ = 0;  // read under fan_out_

    std::mutex work_;  // the current fan-out, handed to the workers
    std::condition_variable work_ready_;
    std::condition_variable work_done_;
    bool stopping_ = false;
    const JobRef* job_ = nullptr;
    std::size_t job_count_ = 0;
    std::size_t tickets_ = 0;      // helpers still to join the current fan-out
    std::size_t outstanding_ = 0;  // helpers that have not finished it
    std::exception_ptr failure_;
    std::atomic<std::size_t> next_{0};
};

Pool& pool() {
    static Pool instance;
    return instance;
}

}  // namespace

RasterPoolLease::RasterPoolLease(RasterPoolLease&& other) noexcept : held_(std::exchange(other.held_, false)) {}

RasterPoolLease& RasterPoolLease::operator=(RasterPoolLease&& other) noexcept {
    if (this != &other) {
        if (held_) pool().drop_lease();
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

RasterPoolLease::~RasterPoolLease() {
    if (held_) pool().drop_lease();
}

RasterPoolLease lease_raster_pool() {
    pool().add_lease();
    RasterPoolLease lease;
    lease.held_ = true;
    return lease;
}

void set_raster_thread_count(std::size_t threads) { pool().set_thread_count(threads); }

void shutdown_raster_thread_pool() { pool().shutdown(); }

void run_on_raster_pool(std::size_t job_count, JobRef job) { pool().run(job_count, job); }

}  // namespace veltrane::raster
