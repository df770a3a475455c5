// The timeline's painting in harness frames at 1 and 2 pixels per point, tessellation included: a waveform
// lane of 8,192 columns (8,192 physical pixels wide at either scale) and 120 points high, its mesh kept
// across frames as the strip keeps it while the playhead moves; and a 700-point
// timeline from the fixture analysis (768-frame overview, both passages, one looped) with the pointer
// resting on the strip so its hover text shows. The peer is the toolkit's seeded 5,000-shape interface frame
// through the same harness in the same run. Reported: ms per frame, its share of a 16.7 ms frame and the
// ratio to the peer. Target: at most 5 % of a frame each at 2 pixels per point.

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/testing/timeline_fixture.h"
#include "app/views/timeline/timeline.h"
#include "bench/harness_frames.h"
#include "studio_kit/components/readout/waveform_lane.h"
#include "ui_kit/theme/theme_lookup.h"

namespace {

using namespace veltrane;

const TrackAnalysis kAnalysis = app_testing::timeline_fixture_analysis();

void set_screen(toolkit::testing::Harness& harness, float pixels_per_point, toolkit::Vec2 screen) {
    harness.base_input().viewport.native_pixels_per_point = pixels_per_point;
    harness.base_input().screen_rect = {{0, 0}, screen};
}

void BM_WaveformLane(benchmark::State& state) {
    const float ppp = static_cast<float>(state.range(0));
    const float width = static_cast<float>(studio_kit::kMaxLaneColumns) / ppp;
    toolkit::testing::Harness harness;
    set_screen(harness, ppp, {width, 760.0f});
    const studio_kit::WaveformOverview overview{kAnalysis.slot_max, kAnalysis.slot_rms};
    studio_kit::WaveformLaneMesh kept;  // as the strip keeps it
    float playhead = 0.4f;
    const auto lane = [&](toolkit::Context& ctx) {
        const ui_kit::KitTheme theme = ui_kit::dark_theme();
        // Playing: the split moves on by a 214.6-second track's frame each frame.
        playhead = std::fmod(playhead + 1.0f / (60.0f * 214.6f), 1.0f);
        const studio_kit::WaveformLaneView view{studio_kit::waveform_lane_style(theme.accent),
                                                studio_kit::waveform_lane_style(theme.text_muted), 0.0, 1.0, playhead};
        studio_kit::paint_waveform_lane(view, ctx.layer_painter({}), toolkit::Rect::from_min_size({0, 20}, {width, 120}),
                                        overview.peaks.size(), overview, kept);
    };
    bench_frames::report_against_seeded(state, harness, lane, "lane");
}
BENCHMARK(BM_WaveformLane)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Timeline(benchmark::State& state) {
    toolkit::testing::Harness harness;
    set_screen(harness, static_cast<float>(state.range(0)), {1180.0f, 760.0f});
    StudioView view;
    view.analysis = &kAnalysis;
    view.duration = 214.6f;
    view.position = 0.62f;
    view.playing = true;
    view.selection = kAnalysis.loudest_passage;
    UiActions actions;
    const auto timeline = [&](toolkit::Context& ctx) {
        ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
        toolkit::Ui row(ctx, toolkit::UiOptions::at({{0, 0}, {1180, 44}}, toolkit::Layout::left_to_right()));
        app::draw_timeline(row, view, actions, 700.0f, false);
        actions.clear();
    };
    // The pointer rests on the strip, past the tooltip delay: every timed frame shows the hover text.
    harness.run({toolkit::testing::move_to({400.0f, 22.0f})}, timeline);
    harness.advance(2.0);
    bench_frames::report_against_seeded(state, harness, timeline, "timeline");
}
BENCHMARK(BM_Timeline)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
