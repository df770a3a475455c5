// One whole frame of the analysis panel at 1180 × 420 from the demo clip playing: the Overview tab (grid and
// labels, waterfall, original line and processed fill, tone curve and nodes, legend strip) and the Dynamics
// tab (transfer plot and gain-reduction history), each built in a harness frame and tessellated at 2 pixels
// per point. The peer is the toolkit's seeded 5,000-shape interface frame through the same harness in the
// same run. Reported: ms per frame, its share of a 16.7 ms frame and the ratio to the peer. Target: the
// Overview frame at most 0.35 of the peer frame.

#include <benchmark/benchmark.h>

#include "app/panes/plot/analysis_panel.h"
#include "app/testing/studio_view_fixtures.h"
#include "bench/harness_frames.h"
#include "toolkit/ui/ui.h"

namespace {

using namespace veltrane;

void BM_AnalysisPanelFrame(benchmark::State& state) {
    static const app_testing::StudioViewFixture fixture = app_testing::live_playing();
    toolkit::testing::Harness harness;
    harness.base_input().screen_rect = {{0, 0}, {1180, 420}};
    harness.base_input().viewport.native_pixels_per_point = 2.0f;
    StageTabState tabs;
    UiActions actions;
    const auto panel = [&](toolkit::Context& ctx) {
        toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {1180, 420}}));
        tabs.selected = static_cast<uint8_t>(state.range(0));
        actions.clear();
        analysis_panel(ui, fixture.view, tabs, actions);
    };
    harness.run({}, panel);
    bench_frames::report_against_seeded(state, harness, panel, "panel");
}
// Tab 6 Overview, tab 2 Dynamics.
BENCHMARK(BM_AnalysisPanelFrame)->Arg(kOverviewTab)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
