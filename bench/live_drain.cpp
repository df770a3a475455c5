// One display frame of the live view at 60 Hz: 800 scope frames of 48 kHz noise wait in the taps and the
// user-interface thread drains them (histories, two spectrum frames, smoothing, waterfall, scope traces and
// the live analysis). Reports realtime_factor: audio time drained ÷ CPU time; the target is at least 20 on
// one core. The 800 frames are pushed inside the timed loop, which only lowers the figure a little.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/analysis/live_view_state.h"

namespace {

constexpr uint64_t kFramesPerDisplayFrame = 800;
constexpr double kRate = 48000.0;

std::vector<veltrane::ScopeFrame> noise_frames(uint64_t count) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<veltrane::ScopeFrame> frames(count);
    for (auto& f : frames) f = {uniform(random), uniform(random), uniform(random), uniform(random)};
    return frames;
}

void drain_one_display_frame(benchmark::State& state) {
    const auto taps = veltrane::create_analysis_taps();
    veltrane::LiveViewState view = veltrane::create_live_view_state();
    veltrane::set_live_analysis_mode(view, static_cast<uint8_t>(state.range(0)));
    const std::vector<veltrane::ScopeFrame> frames = noise_frames(kFramesPerDisplayFrame);
    for (auto _ : state) {
        taps->frames.push_all(frames.data(), frames.size());
        benchmark::DoNotOptimize(veltrane::drain_live_analysis(view, *taps));
    }
    // A rate counter is divided by the CPU time of the run: seconds of audio per second of CPU.
    state.counters["realtime_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFramesPerDisplayFrame / kRate, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(drain_one_display_frame)->ArgName("capture_mode")->Arg(0)->Arg(1);
