// The plug-in editor's headless frames: the hosted studio page drawn through the frame driver of the
// frame-surface path (app update, UI pass, tessellation, the opaque background, raster_render_frame), at
// 1080 × 680 and 1620 × 1020 (scale 1.5), on VELTRANE_RASTER_THREADS threads (default 2). Scenarios:
//   idle     a tick with nothing to draw: only the decision that no frame is due
//   pointer  the pointer moves across the page every tick
//   meters   a playing processor feeds the meters 16 ms of audio before every tick
// Each reports its cost per tick as share_of_tick (of the editor's 16 ms frame budget) and, beside it in the
// same run, raster_share_of_tick: the same frame's raster_render_frame alone, drawn by a peer renderer that has
// been given every frame before it, as bench_raster_frame measures its frames; and per drawn frame the layers
// the editor's renderer drew afresh and the share of the canvas it composited again, which show how much of
// the page a scenario redraws. Repetitions give min and median. Targets at 1080 × 680: pointer and meters at
// most 0.5 of the tick; idle at most 0.01.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plugin/editor/editor_app.h"
#include "plugin/host/host_link.h"
#include "bench/playing_instance.h"
#include "plugin/view/frame_driver.h"
#include "raster/input/toolkit_handover.h"
#include "raster/renderer/frame_pipeline.h"
#include "raster/surface/surface_buffer.h"
#include "raster/renderer/raster_thread_pool.h"
#include "toolkit/paint/tessellator.h"

namespace {

using namespace veltrane;
using namespace veltrane::plugin;
using Clock = std::chrono::steady_clock;

enum Scenario { idle, pointer, meters };
using bench::kTickSeconds;
using bench::smallest;

// One editor of one plug-in instance whose processor plays the test signal, and a peer renderer that draws
// every frame the editor draws a second time.
class EditorBench {
public:
    explicit EditorBench(float scale) {
        auto sink = std::make_shared<HostEditSink>(instance_.component().session(), create_host_link());
        driver_ = new_frame_driver(build_editor_app(sink), {static_cast<std::uint32_t>(1080 * scale),
                                                            static_cast<std::uint32_t>(680 * scale)},
                                   scale, false, now_);
        peer_pixels_.resize(driver_->pixels.size());
        // The studio builds on its first frame and settles over the next ones; the peer draws them too.
        for (int i = 0; i < 120; ++i) {
            if (tick(Scenario::idle, i)) peer_raster_seconds();
        }
    }

    // One tick of the scenario: the decision and, when a frame is due, the frame. Returns whether it drew.
    bool tick(Scenario scenario, int step) {
        now_ += std::chrono::milliseconds(16);
        toolkit::RawInput input;
        if (scenario == pointer) {
            const float x = 40.0f + static_cast<float>((step * 37) % 1000);
            const float y = 60.0f + static_cast<float>((step * 23) % 560);
            input.events.push_back(toolkit::PointerMovedEvent{{x, y}});
        }
        if (!frame_wanted(*driver_, now_, !input.events.empty(), false)) return false;
        last_output_ = draw_editor_frame(*driver_, std::move(input), now_);
        return true;
    }

    // The UI side of a meters tick: its UI pass and the hand-over of its meshes, whose seconds it gives. Kept
    // out of line so that a profiler can collect it alone (callgrind --toggle-collect).
    [[gnu::noinline]] std::pair<double, double> ui_pass_and_handover_seconds() {
        now_ += std::chrono::milliseconds(16);
        const auto start = Clock::now();
        last_output_ = run_editor_pass(*driver_, {}, now_);
        const auto passed = Clock::now();
        handed_over_ = &driver_->handover.convert(driver_->meshes);
        return {std::chrono::duration<double>(passed - start).count(),
                std::chrono::duration<double>(Clock::now() - passed).count()};
    }

    // The meshes handed over last rendered into the editor's pixels.
    void render_handed_over() {
        raster::SurfaceBuffer target = raster::new_surface_buffer(driver_->pixels, driver_->width, driver_->height);
        raster::raster_render_frame(driver_->renderer, target, *handed_over_,
                                    raster::raster_delta(last_output_.textures_delta), last_output_.pixels_per_point);
    }

    // The last frame's raster_render_frame alone, on the peer renderer.
    double peer_raster_seconds() {
        const float ppp = last_output_.pixels_per_point;
        const std::vector<toolkit::ClippedPrimitive> meshes = toolkit::tessellate_layers(last_output_.shapes, ppp);
        const auto primitives = raster::raster_primitives(meshes);
        const auto delta = raster::raster_delta(last_output_.textures_delta);
        raster::SurfaceBuffer target = raster::new_surface_buffer(peer_pixels_, driver_->width, driver_->height);
        const auto start = Clock::now();
        raster::raster_render_frame(peer_, target, primitives, delta, ppp);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    void play_tick() { instance_.play_tick(); }

    // What the editor's renderer did in the last frame, and the frame's pixel count.
    const raster::FrameCounters& frame_counters() const { return driver_->renderer.counters; }
    double canvas_pixels() const { return static_cast<double>(driver_->pixels.size()); }

private:
    bench::PlayingInstance instance_;
    FrameInstant now_ = Clock::now();
    std::unique_ptr<FrameDriver> driver_;
    toolkit::FrameOutput last_output_;
    const std::vector<raster::ClippedPrimitive>* handed_over_ = nullptr;
    raster::RasterRenderer peer_ = raster::new_raster_renderer(false);
    std::vector<raster::Pixel> peer_pixels_;
};

void BM_EditorTick(benchmark::State& state) {
    raster::set_raster_thread_count(bench::raster_threads_asked());
    const auto scenario = static_cast<Scenario>(state.range(0));
    const float scale = state.range(1) == 0 ? 1.0f : 1.5f;
    EditorBench bench(scale);
    double editor_seconds = 0.0, raster_seconds = 0.0, layers_rendered = 0.0, pixels_composited = 0.0;
    std::int64_t ticks = 0, frames = 0;
    for (auto _ : state) {
        if (scenario == meters) {
            state.PauseTiming();
            bench.play_tick();
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        const bool drew = bench.tick(scenario, static_cast<int>(ticks));
        editor_seconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++ticks;
        if (drew) {
            ++frames;
            layers_rendered += static_cast<double>(bench.frame_counters().layers_rendered);
            pixels_composited += static_cast<double>(bench.frame_counters().pixels_composited);
            state.PauseTiming();
            raster_seconds += bench.peer_raster_seconds();
            state.ResumeTiming();
        }
    }
    const double per_tick = static_cast<double>(std::max<std::int64_t>(ticks, 1));
    state.counters["share_of_tick"] = editor_seconds / per_tick / kTickSeconds;
    state.counters["raster_share_of_tick"] = raster_seconds / per_tick / kTickSeconds;
    state.counters["frames_per_tick"] = static_cast<double>(frames) / per_tick;
    const double drawn = static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["layers_rendered_per_frame"] = layers_rendered / drawn;
    state.counters["composited_share_per_frame"] = pixels_composited / drawn / bench.canvas_pixels();
    state.SetLabel(std::string(scenario == idle ? "idle" : scenario == pointer ? "pointer moving" : "meters moving") +
                   (scale == 1.0f ? " at 1080x680" : " at 1620x1020"));
}

BENCHMARK(BM_EditorTick)
    ->ArgsProduct({{idle, pointer, meters}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", smallest)
    ->ReportAggregatesOnly(true);

void BM_EditorUiPass(benchmark::State& state) {
    raster::set_raster_thread_count(bench::raster_threads_asked());
    EditorBench bench(1.0f);
    // The waterfall fills over its half-second window: the meters play that long before the timing starts.
    for (int i = 0; i < 40; ++i) {
        bench.play_tick();
        bench.tick(meters, i);
    }
    double pass_seconds = 0.0, handover_seconds = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.play_tick();
        state.ResumeTiming();
        const auto [pass, handover] = bench.ui_pass_and_handover_seconds();
        pass_seconds += pass;
        handover_seconds += handover;
        ++frames;
        state.PauseTiming();
        bench.render_handed_over();
        state.ResumeTiming();
    }
    const double per_frame = static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["ui_share_of_tick"] = pass_seconds / per_frame / kTickSeconds;
    state.counters["handover_share_of_tick"] = handover_seconds / per_frame / kTickSeconds;
    state.SetLabel("meters moving at 1080x680");
}

BENCHMARK(BM_EditorUiPass)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", smallest)
    ->ReportAggregatesOnly(true);

}  // namespace
