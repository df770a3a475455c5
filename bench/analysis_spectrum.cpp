// One frame of the Overview spectrum plot of the demo clip playing (the 1,201-point processed fill and
// original line, 12 live waterfall rows with their in-between rows, the three-stroke tone curve, the four
// tone nodes and the probe under the pointer) painted in a harness frame and tessellated at 2 pixels per point. The peer is the toolkit's seeded 5,000-shape interface
// frame through the same harness in the same run. Reported: ms per frame, its share of a 16.7 ms frame and
// the ratio to the peer. Target: at most 0.3 of the peer frame.

#include <benchmark/benchmark.h>

#include "app/testing/overview_plot.h"
#include "app/testing/studio_view_fixtures.h"
#include "bench/harness_frames.h"
#include "toolkit/ui/ui.h"

namespace {

using namespace veltrane;
using bench_frames::seconds_per_frame;

void BM_OverviewPlotFrame(benchmark::State& state) {
    static const app_testing::StudioViewFixture fixture = app_testing::live_playing();
    const AnalysisPalette colours = analysis_palette(build_studio_palette(true));
    const PlotScale plot{.left = 42, .top = 43, .right = 1143, .bottom = 733};
    toolkit::testing::Harness harness;
    harness.base_input().screen_rect = {{0, 0}, {1180, 760}};
    harness.base_input().viewport.native_pixels_per_point = static_cast<float>(state.range(0));
    StageTabState tabs;
    UiActions actions;
    const auto overview = [&](toolkit::Context& ctx) {
        toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {1180, 760}}));
        app_testing::show_overview_plot(ui, colours, fixture.view, plot, tabs, actions);
    };
    harness.run({toolkit::testing::move_to({600, 300})}, overview);  // the probe follows the pointer from here on
    seconds_per_frame(harness, 2, overview);
    bench_frames::time_against_seeded(state, harness, overview, "plot");
}
BENCHMARK(BM_OverviewPlotFrame)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
