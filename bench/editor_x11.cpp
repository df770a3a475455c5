// The plug-in editor's X11 child window, run under xvfb-run with -noreset (without a display every benchmark
// is skipped):
//   present   a frame of 1080 × 680 or 2160 × 1360 put on screen through MIT-SHM or plain PutImage bands,
//             each present waiting for the server to have read the one before (as the next frame does)
//   tick      a whole tick of step_editor_frame with the meters moving: input, the frame on
//             VELTRANE_RASTER_THREADS raster threads (default 2) and the present; beside it, in the same run,
//             present_share_of_tick (the same frame presented again, its changed areas only, as the tick
//             did) and frame_share_of_tick (the rest)
// Every figure is a share of the editor's 16 ms tick; repetitions give min and median. Targets at 1080 × 680:
// an MIT-SHM present at most 0.1 of the tick, a whole tick at most 0.6.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/playing_instance.h"
#include "plugin/editor/editor_app.h"
#include "plugin/host/host_link.h"
#include "plugin/tests/host/x11_test_host.h"
#include "plugin/view/child_window_editor.h"
#include "plugin/view/frame_driver.h"
#include "raster/renderer/raster_thread_pool.h"

namespace {

using namespace veltrane;
using namespace veltrane::plugin;
using Clock = std::chrono::steady_clock;

using bench::kTickSeconds;
using bench::smallest;

// One host connection for the whole run: a server whose last client leaves resets and refuses the next one
// for a moment.
test_host::HostDisplay* host_display() {
    static const std::unique_ptr<test_host::HostDisplay> display = test_host::HostDisplay::open();
    return display.get();
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_Present(benchmark::State& state) {
    test_host::HostDisplay* display = host_display();
    if (!display) {
        state.SkipWithError("no display");
        return;
    }
    const auto width = static_cast<std::uint32_t>(state.range(0));
    const auto height = width * 680 / 1080;
    const bool shared_memory = state.range(1) != 0;
    const test_host::XWindow host = display->make_top_level(width, height, "present");
    auto made = check_parent_window(static_cast<std::uint32_t>(host), width, height, {shared_memory});
    if (!made) {
        state.SkipWithError("no window");
        return;
    }
    EditorWindow& window = *made.value();
    if (window.uses_shared_memory() != shared_memory) {
        state.SkipWithError("the server offers no MIT-SHM");
        return;
    }
    std::vector<std::uint32_t> frame(std::size_t{width} * height);
    const raster::PixelArea whole[] = {{0, 0, width, height}};
    std::uint32_t shade = 0;
    double seconds = 0.0;
    std::int64_t presents = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(frame.begin(), frame.end(), 0xff000000u | (shade++ * 0x010203u));
        state.ResumeTiming();
        const auto start = Clock::now();
        (void)invalidate_child_window(window, frame, whole);
        seconds += seconds_since(start);
        ++presents;
    }
    state.counters["share_of_tick"] = seconds / static_cast<double>(std::max<std::int64_t>(presents, 1)) / kTickSeconds;
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + (shared_memory ? " MIT-SHM" : " PutImage"));
    made = check_parent_window(static_cast<std::uint32_t>(host), 1, 1);
    display->destroy(host);
}

// An editor in a child window of one plug-in instance whose processor plays the test signal.
class WindowBench {
public:
    explicit WindowBench(test_host::HostDisplay& display) : display_(display) {
        host_ = display_.make_top_level(1080, 680, "tick");
        auto sink = std::make_shared<HostEditSink>(instance_.component().session(), create_host_link());
        surface_ = open_editor_window(build_editor_app(sink), ComRef<vst3::IRunLoop>::share(&run_loop_),
                                      static_cast<std::uint32_t>(host_), {1080, 680}, 1.0f);
        for (int i = 0; surface_ && i < 120; ++i) tick();  // the studio builds and settles
    }
    ~WindowBench() {
        surface_.reset();
        display_.destroy(host_);
    }
    bool open() const { return surface_ != nullptr; }

    void tick() { step_editor_frame(surface_->window(), surface_->driver()); }

    // The last frame handed to the window again, with the areas it changed.
    double present_seconds() {
        auto window = surface_->window()->lock();
        const std::vector<std::uint32_t> frame((*window)->last_frame().begin(), (*window)->last_frame().end());
        const std::vector<raster::PixelArea> areas((*window)->last_put_areas().begin(), (*window)->last_put_areas().end());
        const auto start = Clock::now();
        (void)invalidate_child_window(**window, frame, areas);
        return seconds_since(start);
    }

    void play_tick() { instance_.play_tick(); }

private:
    test_host::HostDisplay& display_;
    test_host::XWindow host_ = 0;
    test_host::HostRunLoop run_loop_;
    bench::PlayingInstance instance_;
    std::unique_ptr<ChildWindowSurface> surface_;
};

void BM_WholeTick(benchmark::State& state) {
    raster::set_raster_thread_count(bench::raster_threads_asked());
    test_host::HostDisplay* display = host_display();
    if (!display) {
        state.SkipWithError("no display");
        return;
    }
    WindowBench bench(*display);
    if (!bench.open()) {
        state.SkipWithError("no window");
        return;
    }
    double tick_seconds = 0.0;
    double present_seconds = 0.0;
    std::int64_t ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.play_tick();
        state.ResumeTiming();
        const auto start = Clock::now();
        bench.tick();
        tick_seconds += seconds_since(start);
        state.PauseTiming();
        present_seconds += bench.present_seconds();
        state.ResumeTiming();
        ++ticks;
    }
    const double per_tick = static_cast<double>(std::max<std::int64_t>(ticks, 1)) * kTickSeconds;
    state.counters["share_of_tick"] = tick_seconds / per_tick;
    state.counters["present_share_of_tick"] = present_seconds / per_tick;
    state.counters["frame_share_of_tick"] = (tick_seconds - present_seconds) / per_tick;
    state.SetLabel("meters moving at 1080x680");
}

BENCHMARK(BM_Present)
    ->ArgsProduct({{1080, 2160}, {1, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", smallest)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_WholeTick)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", smallest)
    ->ReportAggregatesOnly(true);

}  // namespace
