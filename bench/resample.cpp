// Sample-rate conversion against libsoxr. Reports:
// - speed_ratio: libsoxr HQ time ÷ ours for 5 minutes of stereo from 44.1 to 48 kHz (≥ 1 means ours is at
//   least as fast), both converting the whole buffer in one call;
// - worst_stopband_db: over stepped sines from 20 Hz to 20 kHz converted from 44.1 to 48 kHz, the strongest
//   component other than the tone, in dB relative to the tone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "core/resample/convert_sample_rate.h"
#include "core/resample/tests/resample_measures.h"

namespace {

constexpr uint32_t kSourceRate = 44100;
constexpr uint32_t kTargetRate = 48000;

using Clock = std::chrono::steady_clock;

// Two unrelated tones per channel, so neither converter can take a shortcut.
std::vector<float> programme(std::size_t frames) {
    std::vector<float> out(2 * frames);
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = 2.0 * std::numbers::pi * static_cast<double>(n) / kSourceRate;
        out[2 * n] = static_cast<float>(0.4 * std::sin(441.0 * t) + 0.1 * std::sin(9973.0 * t));
        out[2 * n + 1] = static_cast<float>(0.4 * std::sin(660.0 * t) + 0.1 * std::sin(15013.0 * t));
    }
    return out;
}

void resample_against_soxr(benchmark::State& state) {
    const std::vector<float> input = programme(300 * kSourceRate);
    double ours_seconds = 0.0, peer_seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto ours = veltrane::convert_sample_rate({input, 2, kSourceRate, false}, kTargetRate);
        const Clock::time_point middle = Clock::now();
        const std::vector<float> peer = veltrane::test::soxr_hq(input, 2, kSourceRate, kTargetRate);
        const Clock::time_point end = Clock::now();
        if (!ours || peer.empty()) {
            state.SkipWithError("a conversion failed");
            return;
        }
        benchmark::DoNotOptimize(ours->samples.data());
        benchmark::DoNotOptimize(peer.data());
        const double ours_time = std::chrono::duration<double>(middle - start).count();
        ours_seconds += ours_time;
        peer_seconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(ours_time);
    }
    state.counters["speed_ratio"] = peer_seconds / ours_seconds;
}

void resample_stopband(benchmark::State& state) {
    constexpr std::size_t kSegment = 65536;
    constexpr std::size_t kSourceFrames = kSegment + 16384;  // the segment lies clear of both ends
    double worst = -1000.0;
    for (auto _ : state) {
        for (double frequency = 20.0; frequency <= 20000.0; frequency *= std::pow(2.0, 1.0 / 12.0)) {
            const std::vector<float> tone = veltrane::test::sine(kSourceRate, frequency, kSourceFrames);
            auto converted = veltrane::convert_sample_rate({tone, 1, kSourceRate, false}, kTargetRate);
            if (!converted) {
                state.SkipWithError("a conversion failed");
                return;
            }
            const std::span<const float> middle(converted->samples.data() + 4096, kSegment);
            worst = std::max(worst, veltrane::test::worst_spur_db(middle, kTargetRate, frequency));
        }
    }
    state.counters["worst_stopband_db"] = worst;
}

BENCHMARK(resample_against_soxr)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(resample_stopband)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
