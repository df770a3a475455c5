/*
 * Forwards fan_out to the raster pool, sparing callers the pool's header.
 */
#include "raster/renderer/fan_out.h"

#include "raster/renderer/raster_thread_pool.h"

namespace veltrane::raster {

void fan_out(std::size_t job_count, JobRef job) { run_on_raster_pool(job_count, job); }

}  // namespace veltrane::raster
