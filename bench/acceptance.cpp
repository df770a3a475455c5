// The acceptance run's audio work on one core: synthesising the demo clip and rendering it through the chain
// with factory preset 0, reported as × real time (target ≥ 40× for the render), and the process's peak
// resident memory against the size of the preview the run writes (target ≤ 3×).

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "core/mixbus/factory_presets.h"
#include "engine/jobs/offline_render.h"
#include "engine/tracks/demo_clip.h"

namespace {

using namespace veltrane;

constexpr double kClipSeconds = static_cast<double>(kDemoClipFrames) / kDemoClipRate;
constexpr double kPreviewBytes = kDemoClipFrames * 8.0;

double peak_resident_bytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024.0;
}

void report(benchmark::State& state) {
    state.counters["realtime_factor"] =
        benchmark::Counter(kClipSeconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_memory_over_preview"] = peak_resident_bytes() / kPreviewBytes;
}

void acceptance_render(benchmark::State& state) {
    const SharedTrack clip = synthesize_demo_clip();
    for (auto _ : state) benchmark::DoNotOptimize(render_for_acceptance(*clip, factory_preset_patches()[0]));
    report(state);
}

void demo_clip_synthesis(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(synthesize_demo_clip());
    report(state);
}

}  // namespace

BENCHMARK(acceptance_render)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(demo_clip_synthesis)->Unit(benchmark::kMillisecond)->UseRealTime();
