// The meter column's painting in harness frames at 1 and 2 pixels per point, tessellation included: the column
// at 184 × 700 points while the demo plays, its trace a full 600 points with the pointer resting on it (hover
// marker and text), the four LED bars and the field section, whose phase display takes in 640 + 640 new
// frames every frame. The peer is the toolkit's seeded 5,000-shape interface frame through the same harness
// in the same run. Reported: ms per frame, its share of a 16.7 ms frame and the ratio to the peer. Target: at
// most 10 % of a frame at 2 pixels per point.

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/shell/decor_fonts.h"
#include "app/shell/studio_state.h"
#include "app/state/stage_tab_state.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/views/meters/meter_column.h"
#include "bench/harness_frames.h"
#include "engine/analysis/live_view_state.h"
#include "ui_kit/theme/theme_lookup.h"

namespace {

using namespace veltrane;

constexpr toolkit::Vec2 kColumn{184.0f, 700.0f};

void BM_MeterColumn(benchmark::State& state) {
    toolkit::testing::Harness harness;
    harness.base_input().viewport.native_pixels_per_point = static_cast<float>(state.range(0));
    harness.base_input().screen_rect = {{0, 0}, kColumn};
    app_testing::StudioViewFixture fixture = app_testing::live_playing();
    LiveViewState& live = *fixture.live;
    while (live.trace_history.size() < 600u) {
        TracePoint point = live.trace_history.empty() ? TracePoint{} : live.trace_history.back();
        const float t = static_cast<float>(live.trace_history.size());
        point.momentary = -16.0f + 3.0f * std::sin(0.07f * t);
        point.short_term = -15.0f + std::sin(0.01f * t);
        live.trace_history.insert(live.trace_history.begin(), point);
    }
    PageState page;
    page.stage_tabs.selected = kImageTab;
    bool fonts = false;
    const auto column = [&](toolkit::Context& ctx) {
        if (!fonts) register_decor_fonts(ctx);
        fonts = true;
        ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
        live.frames_received += 640;  // new audio each frame: the phase display takes it in
        toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, kColumn}));
        meter_column(ui, fixture.view, page);
    };
    // The pointer rests on the trace, past the tooltip delay: every timed frame shows its hover text.
    harness.run({toolkit::testing::move_to({60.0f, 100.0f})}, column);
    harness.advance(2.0);
    bench_frames::report_against_seeded(state, harness, column, "meter_column");
}
BENCHMARK(BM_MeterColumn)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
