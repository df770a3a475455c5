// The studio frame's own work (the palette refresh, the view record with its lines, merging and running the
// frame's actions) in a harness frame with an empty page body, for a loaded track with its analysis, Mix
// Assist proposals on show and 600 trace points, against the harness's empty frame, timed in turn in the
// same run on the thread's CPU clock.
// Counters: frame_ms (the frame's own cost: the studio frame less the empty one) and frame_share_of_60hz
// (that cost over a 16.7 ms frame). Target: frame_share_of_60hz ≤ 0.01.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/shell/job_submission.h"
#include "app/shell/studio_app.h"
#include "app/shell/studio_frame.h"
#include "app/shell/studio_view_build.h"
#include "app/shell/ui_actions.h"
#include "app/state/studio_palette.h"
#include "bench/thread_cpu_clock.h"
#include "engine/analysis/live_view_state.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/theme/theme_lookup.h"

namespace {

using namespace veltrane;
using toolkit::Context;

const toolkit::Rect kScreen{{0, 0}, {1180, 760}};
constexpr double kFrameAt60Hz = 1.0 / 60.0;

void load_session(StudioState& app) {
    const SharedTrack track = track_from_interleaved(48'000, std::vector<float>(2 * 48'000 * 30, 0.1f)).value();
    TrackAnalysis analysis{};
    analysis.loudest_passage = Passage{0.2f, 0.3f, -9.0f};
    analysis.spectrum_columns.resize(16);
    analysis.slot_peaks.resize(768);
    app.files.source = LoadedAudio{"/music/take.wav", "take.wav", track, analysis};
    app.files.saved_project = build_project_snapshot(app);
    app.files.status = "Ready";
    app.playback.track = track;
    app.playback.live_view.trace_history.resize(kTraceHistoryPoints);
    app.audition.session() = audition_session_from_proposals(
        AssistProposals{{create_program_history(), create_program_history(), create_program_history()}, 0, Patch{}});
    app.project_path = "/music/My song.vtproject";
}

// The frame's own work around an empty page: what the page would push is a repeat and a monitoring change.
void studio_frame(StudioState& app, Context& ctx) {
    toolkit::Ui root(ctx, toolkit::UiOptions::at(kScreen));
    ui_kit::refresh_theme(build_studio_palette(true), root);
    const StudioView view = build_studio_view(app, studio_language(ctx), 0.4f);
    benchmark::DoNotOptimize(view.status.data());
    UiActions pushed{ui_action::ToggleRepeat{}, ui_action::SetMonitoring{1, 2}, ui_action::ToggleRepeat{}};
    std::optional<UiActions> released = take_ui_actions(app.pending_actions, ctx, std::move(pushed));
    for (const UiAction& action : released.value()) run_ui_action(app, ctx, action);
}

template <typename Body>
double frame_seconds(toolkit::testing::Harness& harness, Body&& body) {
    const double start = bench::thread_cpu_seconds();
    auto frame = harness.run(body);
    benchmark::DoNotOptimize(frame.primitives.data());
    return bench::thread_cpu_seconds() - start;
}

void BM_StudioFrameAgainstEmptyFrame(benchmark::State& state) {
    toolkit::testing::Harness studio, empty;
    std::unique_ptr<StudioApp> app;
    studio.base_input().screen_rect = kScreen;
    empty.base_input().screen_rect = kScreen;
    studio.run([&](Context& ctx) { app = default_app_state(ctx, false); });
    load_session(app->state());
    const auto with_frame = [&](Context& ctx) { studio_frame(app->state(), ctx); };
    const auto without = [](Context&) {};
    for (int i = 0; i < 3; ++i) frame_seconds(studio, with_frame);
    double with_seconds = 0.0, without_seconds = 0.0;
    for (auto _ : state) {
        with_seconds += frame_seconds(studio, with_frame);
        without_seconds += frame_seconds(empty, without);
    }
    const double frames = static_cast<double>(state.iterations());
    const double own_seconds = (with_seconds - without_seconds) / frames;
    state.counters["frame_ms"] = own_seconds * 1e3;
    state.counters["frame_share_of_60hz"] = own_seconds / kFrameAt60Hz;
    state.counters["studio_vs_empty"] = with_seconds / without_seconds;
}
BENCHMARK(BM_StudioFrameAgainstEmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
