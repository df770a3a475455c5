#pragma once
// The rasteriser's data-parallel thread pool: fork-join, shared by every renderer of the process. Its
// workers start with the first renderer and are joined when the last one is dropped, so a module that
// links the rasteriser leaves no thread behind when it is unloaded. A fan-out hands indices to the
// workers and to the calling thread, which helps and waits until every job has finished. Nothing is
// allocated per fan-out.
//
// One fan-out runs on the pool at a time; a renderer that fans out while another renderer's fan-out is
// running does its jobs alone on its own thread, with the same result.

#include <cstddef>

#include "raster/renderer/fan_out.h"

namespace veltrane::raster {

// Keeps the pool's workers alive while held. Each renderer holds one.
class RasterPoolLease {
  public:
    RasterPoolLease() = default;  // holds nothing
    RasterPoolLease(RasterPoolLease&& other) noexcept;
    RasterPoolLease& operator=(RasterPoolLease&& other) noexcept;
    RasterPoolLease(const RasterPoolLease&) = delete;
    RasterPoolLease& operator=(const RasterPoolLease&) = delete;
    ~RasterPoolLease();

    bool held() const { return held_; }

  private:
    friend RasterPoolLease lease_raster_pool();
    bool held_ = false;
};

// Starts the workers if this is the first lease.
RasterPoolLease lease_raster_pool();

// Threads a fan-out runs on, the caller included; 0 restores the default (one per processor). Takes effect
// at once if the workers are running. For the plug-in module, tests and benchmarks.
void set_raster_thread_count(std::size_t threads);

// Joins the workers now; fan-outs then run on their callers alone until the workers start again with the
// next first lease. Safe to call more than once; a plug-in's module exit calls it.
void shutdown_raster_thread_pool();

// Runs job(0) … job(job_count - 1) on the pool and the calling thread. When a job throws, no further jobs
// start, and once the running ones have finished the first failure is rethrown on the calling thread.
void run_on_raster_pool(std::size_t job_count, JobRef job);

}  // namespace veltrane::raster
