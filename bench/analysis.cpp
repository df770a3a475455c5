// The offline analysis pass over a generated 5-minute 48 kHz stereo track. Reports realtime_factor (track
// duration ÷ pass time on one core; the target is at least 100) and libebur128_ratio (pass time ÷ the time
// libebur128 takes for integrated loudness and true peak of the same track, a peer doing part of the work).
//
// One spectrum frame against its own 8,192-point transform run alongside on the same block. Reports
// transform_share (transform time ÷ frame time: how much of a frame is the transform itself) and
// display_frame_share (two frames, as the user-interface thread computes per drain of the live rings,
// as a share of a 60 Hz display frame).

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "bench/libebur128_peer.h"
#include "core/fft/prepared_fft.h"
#include "engine/analysis/spectrum_analyser.h"
#include "engine/analysis/track_analysis.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint64_t kN = veltrane::kSpectrumBlockFrames;

std::vector<float> noise_block() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<float> block(2 * kN);
    for (float& sample : block) sample = uniform(random);
    return block;
}

void spectrum_frame_against_its_transform(benchmark::State& state) {
    const std::vector<float> block = noise_block();
    veltrane::SpectrumAnalyser analyser = veltrane::create_spectrum_analyser();
    const veltrane::PreparedFft fft = veltrane::prepare_fft(kN);
    std::vector<float> re(kN), im(kN);
    double frame_seconds = 0.0, transform_seconds = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        veltrane::SpectrumFrame frame = veltrane::compute_spectrum_frame(analyser, 48000, block);
        benchmark::DoNotOptimize(frame);
        const Clock::time_point middle = Clock::now();
        for (uint64_t n = 0; n < kN; ++n) {
            re[n] = block[2 * n];
            im[n] = block[2 * n + 1];
        }
        veltrane::run_prepared_fft(fft, re, im);
        benchmark::DoNotOptimize(re.data());
        benchmark::DoNotOptimize(im.data());
        const Clock::time_point end = Clock::now();
        const double frame_time = std::chrono::duration<double>(middle - start).count();
        frame_seconds += frame_time;
        transform_seconds += std::chrono::duration<double>(end - middle).count();
        ++frames;
        state.SetIterationTime(frame_time);
    }
    state.counters["transform_share"] = transform_seconds / frame_seconds;
    state.counters["display_frame_share"] = 2.0 * (frame_seconds / static_cast<double>(frames)) / (1.0 / 60.0);
}

// Noise under a slowly moving level with a drifting tone on top, different in the two channels.
veltrane::SharedTrack generated_track(uint32_t rate, double seconds) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    const uint64_t frames = static_cast<uint64_t>(seconds * rate);
    std::vector<float> samples(2 * frames);
    for (uint64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const float level = static_cast<float>(0.05 + 0.2 * (1.0 + std::sin(0.3 * t)));
        const float tone = static_cast<float>(0.2 * std::sin(2.0 * std::numbers::pi * (220.0 + 2.0 * t) * t));
        samples[2 * i] = level * uniform(random) + tone;
        samples[2 * i + 1] = level * uniform(random) - 0.5f * tone;
    }
    return veltrane::track_from_interleaved(rate, std::move(samples)).value();
}

double libebur128_seconds(const veltrane::Track& track) {
    return veltrane::libebur128_seconds(track.samples().data(), track.frames(), track.rate(),
                                        EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
}

void analysis_pass_over_five_minutes(benchmark::State& state) {
    const veltrane::SharedTrack track = generated_track(48000, 300.0);
    double pass_seconds = 0.0, peer_seconds = 0.0;
    for (auto _ : state) {
        veltrane::JobProgress record{veltrane::WakeHandle{}};
        veltrane::ProgressReporter reporter(record);
        const double start = veltrane::bench::thread_cpu_seconds();
        auto analysis = veltrane::run_spectrum_pass(*track, reporter, veltrane::kReferencePassProgress);
        const double seconds = veltrane::bench::thread_cpu_seconds() - start;
        benchmark::DoNotOptimize(analysis);
        pass_seconds += seconds;
        peer_seconds += libebur128_seconds(*track);
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["realtime_factor"] = 300.0 / (pass_seconds / iterations);
    state.counters["libebur128_ratio"] = pass_seconds / peer_seconds;
}

BENCHMARK(analysis_pass_over_five_minutes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(spectrum_frame_against_its_transform)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
