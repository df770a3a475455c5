#include "raster/renderer/fan_out.h"

namespace veltrane::raster {

void fan_out(std::size_t job_count, JobRef job) {
    for (std::size_t index = 0; index < job_count; ++index) job(index);
}

}  // namespace veltrane::raster
