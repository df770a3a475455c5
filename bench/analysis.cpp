// One spectrum frame against its own 8,192-point transform run alongside on the same block. Reports
// transform_share (transform time ÷ frame time: how much of a frame is the transform itself) and
// display_frame_share (two frames, as the user-interface thread computes per drain of the live rings,
// as a share of a 60 Hz display frame).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "core/fft/prepared_fft.h"
#include "engine/service/spectrum_analyser.h"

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

BENCHMARK(spectrum_frame_against_its_transform)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
