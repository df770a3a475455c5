/*
 * Reads the real-time clock on every call; a failed read also gives 0.
 */
#include "platform/clock/wall_clock.h"

#include <time.h>

namespace veltrane {

std::uint64_t wall_clock_seconds() {
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0 || now.tv_sec < 0) return 0;
    return static_cast<std::uint64_t>(now.tv_sec);
}

}  // namespace veltrane
