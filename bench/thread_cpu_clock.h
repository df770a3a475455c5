#pragma once
// CPU seconds the calling thread has used. Ratios of two workloads timed in turn on one thread stay fair on
// a busy machine this way: wall time would also count the time the thread waited for a core.

#include <ctime>

namespace veltrane::bench {

inline double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU seconds every thread of the process has used, for work that spreads over threads of its own.
inline double process_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace veltrane::bench
