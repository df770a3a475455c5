// One frame of each layout of the Image page from the demo clip playing, painted in a harness frame and
// tessellated at 2 pixels per point: the stereo layout (phase fan, vectorscope of 2 × 640 points, field
// grid, 48 ribbons with their glow strokes, the band under the pointer highlighted) and the mono layout
// (lanes of 250 frames, the fold-down spectrum). The peer is the toolkit's seeded 5,000-shape interface
// frame through the same harness in the same run. Reported: ms per frame, its share of a 16.7 ms frame and
// the ratio to the peer. Target: at most 0.3 of the peer frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/testing/phase_record.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/views/field/field_geometry.h"
#include "app/views/field/stereo_field_view.h"
#include "bench/harness_frames.h"
#include "toolkit/ui/ui.h"

namespace {

using namespace veltrane;

const toolkit::Rect kPage{{0, 0}, {1180, 760}};

void BM_FieldPageFrame(benchmark::State& state) {
    static const app_testing::StudioViewFixture fixture = app_testing::live_playing();
    static const std::vector<float> phase = app_testing::sample_phase_record();
    StudioView view = fixture.view;
    view.listen_mode = static_cast<uint8_t>(state.range(0));
    toolkit::testing::Harness harness;
    harness.base_input().screen_rect = kPage;
    harness.base_input().viewport.native_pixels_per_point = 2.0f;
    UiActions actions;
    const auto page = [&](toolkit::Context& ctx) {
        toolkit::Ui ui(ctx, toolkit::UiOptions::at(kPage));
        stereo_field_view(ui, view, kPage, actions, phase);
    };
    // The pointer rests on the field over a mid band (the mono layout has its spectrum there).
    const toolkit::Vec2 pointer = field_position(field_page_layout(kPage).field, 24.5f / 48.0f, 0.0f);
    harness.run({toolkit::testing::move_to(pointer)}, page);
    bench_frames::report_against_seeded(state, harness, page, "page");
}
// Argument: the listen mode, 0 for the stereo layout, 1 for the mono layout.
BENCHMARK(BM_FieldPageFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
