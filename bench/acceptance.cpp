// The acceptance run's audio work on one core: synthesising the demo clip and rendering it through the chain
// with factory preset 0, reported as × real time (target ≥ 40× for the render), and the memory the audio work
// holds at its peak against the size of the preview the run writes (target ≤ 3×: the clip, the render and the
// chain's own buffers). That memory is the process's high-water mark during a benchmark less what the process
// held before the first one began: the program's code and libraries (FFmpeg, libzip, libsoxr and the rest)
// take some 30 MB of resident memory before any audio exists, four times a preview whatever the run does, and
// so are left out; the process's own peak is reported beside it as process_peak_mb. Memory a benchmark frees
// but the allocator keeps stays counted against the next one.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "core/mixbus/factory_presets.h"
#include "engine/jobs/offline_render.h"
#include "engine/tracks/demo_clip.h"

namespace {

using namespace veltrane;

constexpr double kClipSeconds = static_cast<double>(kDemoClipFrames) / kDemoClipRate;
constexpr double kPreviewBytes = kDemoClipFrames * 8.0;

// A line "Name:   N kB" of /proc/self/status, in bytes.
double status_bytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(name + ":", 0) == 0) return std::stod(line.substr(name.size() + 1)) * 1024.0;
    }
    return 0.0;
}

// What the process held before any audio work: taken once, by the first benchmark to ask.
double resident_before_audio() {
    static const double resident = status_bytes("VmRSS");
    return resident;
}

// Sets the high-water mark back to what the process holds now, so that it tells the peak of what follows.
void restart_peak() {
    resident_before_audio();
    std::ofstream("/proc/self/clear_refs") << "5";
}

void report(benchmark::State& state) {
    state.counters["realtime_factor"] =
        benchmark::Counter(kClipSeconds, benchmark::Counter::kIsIterationInvariantRate);
    const double peak = status_bytes("VmHWM");
    state.counters["peak_memory_over_preview"] = (peak - resident_before_audio()) / kPreviewBytes;
    state.counters["process_peak_mb"] = peak / 1e6;
}

void acceptance_render(benchmark::State& state) {
    restart_peak();
    const SharedTrack clip = synthesize_demo_clip();
    for (auto _ : state) benchmark::DoNotOptimize(render_for_acceptance(*clip, factory_preset_patches()[0]));
    report(state);
}

void demo_clip_synthesis(benchmark::State& state) {
    restart_peak();
    for (auto _ : state) benchmark::DoNotOptimize(synthesize_demo_clip());
    report(state);
}

}  // namespace

BENCHMARK(acceptance_render)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(demo_clip_synthesis)->Unit(benchmark::kMillisecond)->UseRealTime();
