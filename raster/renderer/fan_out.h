#pragma once
// The renderer's fan-out of independent jobs (bands of rows, primitives). Every job writes only its own
// output, so the jobs may run in any order or at once: they run on the rasteriser's thread pool.

#include <cstddef>
#include <utility>

namespace veltrane::raster {

// A non-owning reference to a callable taking the job index; it allocates nothing.
class JobRef {
  public:
    template <typename Job>
    JobRef(Job& job)  // NOLINT: implicit, so callers pass a lambda directly
        : object_(&job), call_([](void* object, std::size_t index) { (*static_cast<Job*>(object))(index); }) {}

    void operator()(std::size_t index) const { call_(object_, index); }

  private:
    void* object_;
    void (*call_)(void*, std::size_t);
};

// Runs job(0) to job(job_count - 1) and returns when all have finished; a job's failure is rethrown here.
void fan_out(std::size_t job_count, JobRef job);

}  // namespace veltrane::raster
