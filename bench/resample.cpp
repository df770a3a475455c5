// Sample-rate conversion against libsoxr used as its users use it, at its very-high quality on one thread:
// the whole buffer in one soxr_oneshot, and streamed through soxr_process in chunks of 65536 frames, each
// with its output allocated before the clock starts. For 5 minutes of stereo at 44.1 → 48 kHz and at
// 96 → 44.1 kHz it reports, in CPU time of the whole process (ours spreads over threads):
//   oneshot_cpu_ratio, chunked_cpu_ratio: libsoxr's time ÷ ours (1 means as cheap; the target is at least
//     0.95: the filtering is the same library, so what is lost is our glue). libsoxr takes a whole buffer
//     into a queue that grows a little at a time, so the one-shot conversion of a long piece costs it far
//     more than the chunked one;
//   chunked_same_settings_cpu_ratio: the same against the chunked stream set up exactly as ours (pass band
//     to 0.95 of the lower Nyquist frequency, precise clock), the glue alone: the segment streams and the
//     output ours allocates and fills, where libsoxr's is ready before the clock starts;
//   chunked_wall_ratio: libsoxr's wall time ÷ ours, which the threads make larger than 1 on a machine with
//     a core to spare.
// And worst_stopband_db: over stepped sines from 20 Hz to 20 kHz converted from 44.1 to 48 kHz, the strongest
// component other than the tone, in dB relative to the tone.

#include <benchmark/benchmark.h>
#include <soxr.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "bench/thread_cpu_clock.h"
#include "core/resample/convert_sample_rate.h"
#include "core/resample/resample_settings.h"
#include "core/resample/tests/resample_measures.h"

namespace {

using veltrane::bench::process_cpu_seconds;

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

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Times {
    double cpu = 0.0;
    double wall = 0.0;
};

template <typename Work>
Times timed(Work&& work) {
    const double cpu = process_cpu_seconds(), wall = wall_seconds();
    work();
    return Times{process_cpu_seconds() - cpu, wall_seconds() - wall};
}

// The whole buffer in one call; the frames written, or 0 on failure.
std::size_t soxr_whole(const std::vector<float>& input, uint32_t source_rate, uint32_t target_rate,
                       std::vector<float>& out) {
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    std::size_t used = 0, done = 0;
    const soxr_error_t error = soxr_oneshot(source_rate, target_rate, 2, input.data(), input.size() / 2, &used,
                                            out.data(), out.size() / 2, &done, &io, &quality, &runtime);
    return error == nullptr ? done : 0;
}

// Fed 65536 frames at a time and drained at the end; the frames written, or 0 on failure.
std::size_t soxr_chunked(const std::vector<float>& input, uint32_t source_rate, uint32_t target_rate,
                         const soxr_quality_spec_t& quality, std::vector<float>& out) {
    constexpr std::size_t kChunk = 65536;
    const std::size_t frames = input.size() / 2, room = out.size() / 2;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    soxr_t soxr = soxr_create(source_rate, target_rate, 2, &error, &io, &quality, &runtime);
    if (error != nullptr) return 0;
    std::size_t written = 0;
    for (std::size_t at = 0; error == nullptr && written < room;) {
        const bool last = at == frames;
        std::size_t used = 0, done = 0;
        error = soxr_process(soxr, last ? nullptr : input.data() + 2 * at, std::min(kChunk, frames - at), &used,
                             out.data() + 2 * written, room - written, &done);
        written += done;
        at += used;
        if (last && done == 0) break;
    }
    soxr_delete(soxr);
    return error == nullptr ? written : 0;
}

void resample_against_soxr(benchmark::State& state) {
    const auto source_rate = static_cast<uint32_t>(state.range(0));
    const auto target_rate = static_cast<uint32_t>(state.range(1));
    const std::vector<float> input = programme(source_rate, 300 * std::size_t{source_rate});
    const std::size_t output_frames = *veltrane::output_frame_count(input.size() / 2, source_rate, target_rate);
    std::vector<float> peer_out(2 * (output_frames + 16));
    Times ours_total, oneshot_total, same_total, chunked_total;
    for (auto _ : state) {
        std::size_t ours_frames = 0;
        const Times ours = timed([&] {
            auto converted = veltrane::convert_sample_rate({input, 2, source_rate, false}, target_rate);
            ours_frames = converted ? converted->samples.size() / 2 : 0;
            benchmark::DoNotOptimize(ours_frames);
        });
        std::size_t oneshot_frames = 0, same_frames = 0, chunked_frames = 0;
        const Times oneshot = timed([&] {
            oneshot_frames = soxr_whole(input, source_rate, target_rate, peer_out);
        });
        const Times chunked = timed([&] {
            chunked_frames = soxr_chunked(input, source_rate, target_rate, soxr_quality_spec(SOXR_VHQ, 0), peer_out);
        });
        const Times same = timed([&] {
            same_frames = soxr_chunked(input, source_rate, target_rate, veltrane::resample_quality(), peer_out);
        });
        if (ours_frames != output_frames || oneshot_frames == 0 || same_frames == 0 || chunked_frames == 0) {
            state.SkipWithError("a conversion failed");
            return;
        }
        benchmark::DoNotOptimize(peer_out.data());
        for (auto [total, times] : {std::pair{&ours_total, ours}, std::pair{&oneshot_total, oneshot},
                                    std::pair{&same_total, same}, std::pair{&chunked_total, chunked}}) {
            total->cpu += times.cpu;
            total->wall += times.wall;
        }
        state.SetIterationTime(ours.wall);
    }
    state.counters["oneshot_cpu_ratio"] = oneshot_total.cpu / ours_total.cpu;
    state.counters["chunked_cpu_ratio"] = chunked_total.cpu / ours_total.cpu;
    state.counters["chunked_same_settings_cpu_ratio"] = same_total.cpu / ours_total.cpu;
    state.counters["chunked_wall_ratio"] = chunked_total.wall / ours_total.wall;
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
