// What the plug-in's editor costs a host, run under xvfb-run with -noreset (without a display every benchmark
// is skipped). One instance plays the demo mix in 16 ms blocks at 48 kHz as a host's audio thread would, and
// its editor's child window is ticked every 16 ms of wall time, both on this thread; the process's CPU time
// (the raster threads and the studio's workers included, the display server not) is read over 3 seconds of
// each state, beside the same 3 seconds with the editor closed:
//   playing          the transport plays, the Overview tab with its Depth waterfall (the default)
//   playing_flat     the same with the Depth waterfall off
//   idle             the transport stopped, the host's silence, once the meters have settled
//   hidden           the transport plays, the host has unmapped its editor window
// editor_cores is the editor's CPU time per second of wall time (open minus closed); closed_cores the host's
// processing alone; put_share the share of a drawn frame's pixels that went to the window. Targets: playing
// at most 0.5, playing_flat at most 0.25, idle and hidden at most 0.01.
// Repetitions give min and median; VELTRANE_RASTER_THREADS sets the raster threads (default 2, as the module).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

#include "bench/playing_instance.h"
#include "engine/tracks/demo_clip.h"
#include "plugin/editor/editor_app.h"
#include "plugin/host/host_link.h"
#include "plugin/tests/host/x11_test_host.h"
#include "plugin/tests/processing_fixture.h"
#include "plugin/view/child_window_editor.h"
#include "plugin/view/frame_driver.h"
#include "raster/renderer/raster_thread_pool.h"

namespace {

using namespace veltrane;
using namespace veltrane::plugin;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using bench::kTickFrames;
using bench::smallest;

constexpr auto kMeasured = 3s;

enum class EditorState { playing, playing_flat, idle, hidden };

test_host::HostDisplay* load_display() {
    static const std::unique_ptr<test_host::HostDisplay> display = test_host::HostDisplay::open();
    return display.get();
}

const Track& demo_mix() {
    static const SharedTrack clip = synthesize_demo_clip();
    return *clip;
}

double process_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One instance a host plays the demo mix through, or its silence while the transport is stopped.
class MixInstance {
public:
    MixInstance() { plugin::testing::start_processing(*component_, *component_, bench::kRate, kTickFrames); }
    ~MixInstance() { static_cast<vst3::IAudioProcessor&>(*component_).setProcessing(0); }

    const std::shared_ptr<PluginSession>& session() const { return component_->session(); }

    void block(bool playing) {
        const std::span<const float> mix = demo_mix().samples();
        for (int i = 0; i < kTickFrames; ++i) {
            const std::size_t frame = (position_ + static_cast<std::size_t>(i)) % demo_mix().frames();
            buffers_.input_left[static_cast<std::size_t>(i)] = playing ? mix[2 * frame] : 0.0f;
            buffers_.input_right[static_cast<std::size_t>(i)] = playing ? mix[2 * frame + 1] : 0.0f;
        }
        if (playing) position_ += kTickFrames;
        buffers_.transport(playing);
        buffers_.data.numSamples = kTickFrames;
        static_cast<vst3::IAudioProcessor&>(*component_).process(buffers_.data);
    }

private:
    plugin::testing::OwnedComponent component_{build_plugin_component()};
    plugin::testing::BlockBuffers buffers_{kTickFrames};
    std::size_t position_ = 0;
};

// An editor in a host window of its own over the instance.
class OpenEditor {
public:
    OpenEditor(test_host::HostDisplay& display, const std::shared_ptr<PluginSession>& session) : display_(display) {
        host_ = display_.make_top_level(1080, 680, "host load");
        auto sink = std::make_shared<HostEditSink>(session, create_host_link());
        surface_ = open_editor_window(build_editor_app(sink), ComRef<vst3::IRunLoop>::share(&run_loop_),
                                      static_cast<std::uint32_t>(host_), {1080, 680}, 1.0f);
    }
    ~OpenEditor() {
        surface_.reset();
        display_.destroy(host_);
    }
    bool open() const { return surface_ != nullptr; }
    void tick() {
        const std::uint64_t before = passes();
        step_editor_frame(surface_->window(), surface_->driver());
        if (passes() == before) return;
        ++frames_;
        for (const raster::PixelArea& area : (*surface_->window()->lock())->last_put_areas()) {
            put_pixels_ += area.pixel_count();
        }
    }
    // The share of the frame's pixels put on the window, over the frames drawn since the last call.
    double take_put_share() {
        const double share = frames_ == 0 ? 0.0 : static_cast<double>(put_pixels_) / (frames_ * 1080.0 * 680.0);
        frames_ = 0;
        put_pixels_ = 0;
        return share;
    }
    std::uint64_t passes() { return (*surface_->driver()->lock())->ctx->cumulative_pass_number(); }
    void hide_waterfall() {
        auto driver = surface_->driver()->lock();
        (*driver)->app->studio()->state().page.stage_tabs.depth_hidden = 1;
        (*driver)->repaint_deadline = Clock::now();
    }
    void unmap() { display_.set_mapped(host_, false); }

private:
    test_host::HostDisplay& display_;
    test_host::XWindow host_ = 0;
    test_host::HostRunLoop run_loop_;
    std::unique_ptr<ChildWindowSurface> surface_;
    std::uint64_t frames_ = 0;
    std::uint64_t put_pixels_ = 0;
};

// Runs 16 ms ticks paced in real time for `duration`: a block, then the editor's tick when there is one. The
// process's CPU seconds per second of the host's time (on a loaded machine the ticks may fall behind the
// wall clock; each still stands for 16 ms).
double cores_over(Clock::duration duration, MixInstance& instance, OpenEditor* editor, bool playing) {
    const Clock::time_point start = Clock::now();
    const double cpu_start = process_cpu_seconds();
    Clock::time_point next = start;
    while (next - start < duration) {
        instance.block(playing);
        if (editor != nullptr) editor->tick();
        next += std::chrono::milliseconds(16);
        std::this_thread::sleep_until(next);
    }
    return (process_cpu_seconds() - cpu_start) / std::chrono::duration<double>(next - start).count();
}

void BM_EditorInHost(benchmark::State& state) {
    raster::set_raster_thread_count(bench::raster_threads_asked());
    test_host::HostDisplay* display = load_display();
    if (!display) {
        state.SkipWithError("no display");
        return;
    }
    const auto editor_state = static_cast<EditorState>(state.range(0));
    const bool playing = editor_state != EditorState::idle;
    (void)demo_mix();
    for (auto _ : state) {
        MixInstance closed;
        for (int i = 0; i < 60; ++i) closed.block(playing);
        const double closed_cores = cores_over(kMeasured, closed, nullptr, playing);

        MixInstance instance;
        OpenEditor editor(*display, instance.session());
        if (!editor.open()) {
            state.SkipWithError("no window");
            return;
        }
        // The studio builds and its first frames settle; an idle editor runs until it has drawn nothing for
        // four seconds (at most 15): the meters have settled only once the short-term loudness's 3-second
        // window holds nothing but the silence, and the editor draws the readout falling to its floor.
        // A busy machine's server may take a while to show the window: tick until the first frame is drawn
        // (the studio exists from then on), for at most ten seconds.
        for (int i = 0; i < 60 || (editor.passes() == 0 && i < 600); ++i) {
            instance.block(true);
            editor.tick();
            std::this_thread::sleep_for(16ms);
        }
        if (editor.passes() == 0) {
            state.SkipWithError("the editor drew no frame");
            return;
        }
        if (editor_state == EditorState::playing_flat) editor.hide_waterfall();
        if (editor_state == EditorState::hidden) editor.unmap();
        if (editor_state == EditorState::idle) {
            int quiet = 0;
            for (int i = 0; i < 15 * 60 && quiet < 240; ++i) {
                const std::uint64_t before = editor.passes();
                (void)cores_over(16ms, instance, &editor, false);
                quiet = editor.passes() == before ? quiet + 1 : 0;
            }
        }
        (void)editor.take_put_share();
        const double open_cores = cores_over(kMeasured, instance, &editor, playing);
        state.counters["editor_cores"] = open_cores - closed_cores;
        state.counters["put_share"] = editor.take_put_share();
        state.counters["closed_cores"] = closed_cores;
    }
    static constexpr const char* kLabels[] = {"playing, Depth on", "playing, Depth off", "idle", "hidden"};
    state.SetLabel(kLabels[state.range(0)]);
}

BENCHMARK(BM_EditorInHost)
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", smallest)
    ->ReportAggregatesOnly(true);

}  // namespace
