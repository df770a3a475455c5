#pragma once
// The system's wall-clock time in whole seconds since 1970-01-01 00:00:00 UTC, for records that outlive the
// process (when an update check last ran). Not for measuring intervals: the wall clock may jump.

#include <cstdint>

namespace veltrane {

// CLOCK_REALTIME truncated to whole seconds; a time before 1970 gives 0.
std::uint64_t wall_clock_seconds();

}  // namespace veltrane
