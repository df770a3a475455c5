// Programme loudness against libebur128 on the same 10-minute stereo 48 kHz programme of noise with level
// steps and silent gaps. Reports speed_ratio (libebur128 time ÷ ours; ≥ 1 means ours is at least as fast)
// and lu_difference (|integrated, ours − libebur128|).

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/loudness/programme_loudness.h"
#include "core/loudness/tests/test_signals.h"

namespace {

// Both meters read the same interleaved left/right floats in equal chunks, one after the other
// within each iteration, so the ratio compares passes made close together. Each pass builds a new
// meter, whose set-up counts in its time, and returns the integrated loudness for the difference.
constexpr uint32_t kRate = 48000;
constexpr size_t kChunkFrames = 4096;

using Clock = std::chrono::steady_clock;

double ours(const std::vector<float>& programme) {
    veltrane::ProgrammeLoudness meter = veltrane::create_programme_loudness(kRate);
    const size_t frames = programme.size() / 2;
    for (size_t at = 0; at < frames; at += kChunkFrames) {
        const float* chunk = programme.data() + 2 * at;
        // The last chunk may be short: 28,800,000 frames make 7,031 full chunks and one of 1,024.
        const size_t n = std::min(kChunkFrames, frames - at);
        for (size_t i = 0; i < n; ++i) veltrane::add_loudness_frame(meter, chunk[2 * i], chunk[2 * i + 1]);
    }
    // Only the integrated value is returned, so these two keep the compiler from dropping the work
    // behind the other readings.
    benchmark::DoNotOptimize(meter.momentary);
    benchmark::DoNotOptimize(meter.short_term);
    return meter.integrated;
}

double peer(const std::vector<float>& programme) {
    // In libebur128 the short-term mode includes the momentary one, so the peer is set up for the
    // same three readings.
    ebur128_state* state = ebur128_init(2, kRate, EBUR128_MODE_S | EBUR128_MODE_I);
    const size_t frames = programme.size() / 2;
    for (size_t at = 0; at < frames; at += kChunkFrames) {
        ebur128_add_frames_float(state, programme.data() + 2 * at, std::min(kChunkFrames, frames - at));
    }
    double loudness = 0.0;
    ebur128_loudness_global(state, &loudness);
    ebur128_destroy(&state);
    return loudness;
}

void loudness_against_libebur128(benchmark::State& state) {
    const std::vector<float> programme = veltrane::test::noise_programme(kRate, 600.0, 42);
    double ours_seconds = 0.0, peer_seconds = 0.0, difference = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const double ours_lufs = ours(programme);
        const Clock::time_point middle = Clock::now();
        const double peer_lufs = peer(programme);
        const Clock::time_point end = Clock::now();
        const double ours_time = std::chrono::duration<double>(middle - start).count();
        ours_seconds += ours_time;
        peer_seconds += std::chrono::duration<double>(end - middle).count();
        // Times add up over the iterations, but this keeps the last one's value.
        difference = std::fabs(ours_lufs - peer_lufs);
        // Manual timing reports our pass alone; the peer's time shows only in the ratio.
        state.SetIterationTime(ours_time);
    }
    state.counters["speed_ratio"] = peer_seconds / ours_seconds;
    state.counters["lu_difference"] = difference;
}

BENCHMARK(loudness_against_libebur128)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
