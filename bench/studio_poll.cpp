// The controller's frame step when only the audio thread delivered: the taps' rings filled to capacity
// (512 meter snapshots, 1,024 trace points, 16,384 scope frames) and no worker reply, dialog, drop or
// close request waiting, against draining the same rings into the live view alone, timed in turn in the
// same run on the thread's CPU clock. Filling the rings is outside both timings.
// Counter: poll_vs_drain (the step's time over the drain's). Target: poll_vs_drain ≤ 1.1.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "app/shell/controller_step.h"
#include "app/shell/studio_state.h"
#include "bench/thread_cpu_clock.h"
#include "toolkit/testing/harness.h"

namespace {

using namespace veltrane;

struct RingContents {
    std::vector<ScopeFrame> frames = std::vector<ScopeFrame>(kScopeRingFrames);
    std::vector<MeterSnapshot> meters = std::vector<MeterSnapshot>(kMeterRingSnapshots);
    std::vector<TracePoint> traces = std::vector<TracePoint>(kTraceRingPoints);

    RingContents() {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
        for (auto& f : frames) f = {uniform(random), uniform(random), uniform(random), uniform(random)};
    }
    void fill(AnalysisTaps& taps) const {
        taps.frames.push(frames.data(), frames.size());
        taps.meters.push(meters.data(), meters.size());
        taps.traces.push(traces.data(), traces.size());
    }
};

template <typename Body>
double seconds_of(Body&& body) {
    const double start = bench::thread_cpu_seconds();
    body();
    return bench::thread_cpu_seconds() - start;
}

void BM_PollControllerAgainstDrainAlone(benchmark::State& state) {
    const RingContents contents;
    toolkit::testing::Harness harness;
    StudioState app(false);
    app.window_focused = true;  // the library was asked for already
    LiveViewState view = create_live_view_state();
    const auto taps = create_analysis_taps();
    double poll_seconds = 0.0, drain_seconds = 0.0;
    for (auto _ : state) {
        contents.fill(*app.playback.taps);
        poll_seconds += seconds_of([&] { poll_controller(app, harness.context()); });
        contents.fill(*taps);
        drain_seconds += seconds_of([&] { benchmark::DoNotOptimize(drain_live_analysis(view, *taps)); });
    }
    state.counters["poll_vs_drain"] = poll_seconds / drain_seconds;
    state.counters["poll_ms"] = poll_seconds * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PollControllerAgainstDrainAlone)->Unit(benchmark::kMillisecond);

}  // namespace
