#pragma once
// A phase histogram record for pictures and benchmarks of the phase fan: most energy near the centre
// direction, falling off toward the sides, its peak hold a little above it.

#include <vector>

namespace veltrane::app_testing {

// 291 floats: the histogram over 97 direction bins, its peak hold, and a third block of zeros.
std::vector<float> sample_phase_record();

}  // namespace veltrane::app_testing
