#pragma once
// libebur128 as the benchmarks' peer: measures interleaved stereo floats in the given mode, fed in chunks
// of `chunk_frames` (everything at once when 0), and reads the integrated loudness and the left channel's
// true peak. Answers the CPU seconds it took on the calling thread (bench/thread_cpu_clock.h), so that the
// ratio against a workload timed the same way stays fair on a busy machine.

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "bench/thread_cpu_clock.h"

namespace veltrane {

inline double libebur128_seconds(const float* interleaved, std::size_t frames, std::uint32_t rate, int mode,
                                 std::size_t chunk_frames = 0) {
    const double start = bench::thread_cpu_seconds();
    ebur128_state* state = ebur128_init(2, rate, mode);
    const std::size_t chunk = chunk_frames == 0 ? std::max<std::size_t>(frames, 1) : chunk_frames;
    for (std::size_t at = 0; at < frames; at += chunk) {
        ebur128_add_frames_float(state, interleaved + 2 * at, std::min(chunk, frames - at));
    }
    double loudness = 0.0, peak = 0.0;
    ebur128_loudness_global(state, &loudness);
    ebur128_true_peak(state, 0, &peak);
    benchmark::DoNotOptimize(loudness);
    benchmark::DoNotOptimize(peak);
    ebur128_destroy(&state);
    return bench::thread_cpu_seconds() - start;
}

}  // namespace veltrane
