// Sample-rate conversion against libsoxr used as its users use it: streamed through soxr_process in chunks
// of 4096 frames at its very-high quality. Reports, for 5 minutes of stereo at 44.1 → 48 kHz and at
// 96 → 44.1 kHz, speed_ratio: libsoxr's time ÷ ours in CPU time of the thread, which a busy machine leaves
// fair (1 means as fast; the target is at least 0.5). And
// worst_stopband_db: over stepped sines from 20 Hz to 20 kHz converted from 44.1 to 48 kHz, the strongest
// component other than the tone, in dB relative to the tone.

#include <benchmark/benchmark.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "bench/thread_cpu_clock.h"
#include "core/resample/convert_sample_rate.h"
#include "core/resample/tests/resample_measures.h"

namespace {

using veltrane::bench::thread_cpu_seconds;

// Two unrelated tones per channel, so neither converter can take a shortcut.
std::vector<float> programme(uint32_t rate, std::size_t frames) {
    std::vector<float> out(2 * frames);
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = 2.0 * std::numbers::pi * static_cast<double>(n) / rate;
        out[2 * n] = static_cast<float>(0.4 * std::sin(441.0 * t) + 0.1 * std::sin(9973.0 * t));
        out[2 * n + 1] = static_cast<float>(0.4 * std::sin(660.0 * t) + 0.1 * std::sin(15013.0 * t));
    }
    return out;
}

// libsoxr at very-high quality, fed 4096 frames at a time and drained at the end; empty on failure.
std::vector<float> soxr_streamed(const std::vector<float>& input, uint32_t source_rate, uint32_t target_rate) {
    constexpr std::size_t kChunk = 4096;
    const std::size_t frames = input.size() / 2;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    soxr_error_t error = nullptr;
    soxr_t soxr = soxr_create(source_rate, target_rate, 2, &error, &io, &quality, nullptr);
    if (error != nullptr) return {};
    std::vector<float> out(2 * (frames * target_rate / source_rate + kChunk));
    std::size_t written = 0;
    for (std::size_t at = 0; at <= frames && error == nullptr;) {
        const bool last = at == frames;
        const std::size_t take = std::min(kChunk, frames - at);
        std::size_t used = 0, done = 0;
        const std::size_t room = std::min(out.size() / 2 - written, 2 * kChunk);
        error = soxr_process(soxr, last ? nullptr : input.data() + 2 * at, take, &used, out.data() + 2 * written,
                             room, &done);
        written += done;
        at += used;
        if (last && done == 0) break;
    }
    soxr_delete(soxr);
    if (error != nullptr) return {};
    out.resize(2 * written);
    return out;
}

void resample_against_soxr(benchmark::State& state) {
    const auto source_rate = static_cast<uint32_t>(state.range(0));
    const auto target_rate = static_cast<uint32_t>(state.range(1));
    const std::vector<float> input = programme(source_rate, 300 * std::size_t{source_rate});
    double ours_seconds = 0.0, peer_seconds = 0.0;
    for (auto _ : state) {
        const double start = thread_cpu_seconds();
        auto ours = veltrane::convert_sample_rate({input, 2, source_rate, false}, target_rate);
        const double middle = thread_cpu_seconds();
        const std::vector<float> peer = soxr_streamed(input, source_rate, target_rate);
        const double end = thread_cpu_seconds();
        if (!ours || peer.empty()) {
            state.SkipWithError("a conversion failed");
            return;
        }
        benchmark::DoNotOptimize(ours->samples.data());
        benchmark::DoNotOptimize(peer.data());
        const double ours_time = middle - start;
        ours_seconds += ours_time;
        peer_seconds += end - middle;
        state.SetIterationTime(ours_time);
    }
    state.counters["speed_ratio"] = peer_seconds / ours_seconds;
}

void resample_stopband(benchmark::State& state) {
    constexpr uint32_t kSourceRate = 44100;
    constexpr uint32_t kTargetRate = 48000;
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

BENCHMARK(resample_against_soxr)
    ->Args({44100, 48000})
    ->Args({96000, 44100})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(resample_stopband)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
