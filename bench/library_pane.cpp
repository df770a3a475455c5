// One frame of the preset library pane at 218 × 700 points: 200 user presets, the 72 factory rows and a
// one-letter search, painted and tessellated in a harness frame at 1 and 2 pixels per point with the
// thumbnails cached. A second benchmark changes the sample rate every frame, so every visible thumbnail is
// computed again. The peer is the toolkit's seeded 5,000-shape interface frame through the same harness in
// the same run. Reported: ms per frame, its share of a 16.7 ms frame and the ratio to the peer. Target: at
// most 5 % of a frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/shell/studio_state.h"
#include "app/views/library/library_pane.h"
#include "bench/harness_frames.h"
#include "engine/analysis/live_view_state.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/theme/theme_lookup.h"

namespace {

using namespace veltrane;

struct PaneBench {
    std::vector<LibraryEntry> library;
    LiveViewState live = create_live_view_state();
    StudioView view;
    PageState page;
    bool change_rate = false;

    PaneBench() {
        library.reserve(200);
        for (int i = 0; i < 200; ++i) {
            Patch patch = default_patch();
            patch.values[5] = static_cast<float>(i % 13) * 0.05f;
            std::string name = "User preset ";
            name.append(std::to_string(i)).append(i % 3 == 0 ? " warm" : " bright");
            LibraryEntry entry{std::move(name), patch, {}, {}};
            entry.id.bytes[0] = static_cast<uint8_t>(i);
            entry.id.bytes[1] = static_cast<uint8_t>(i >> 8);
            entry.revision = entry.id;
            library.push_back(std::move(entry));
        }
        view.library = library;
        view.live_view = &live;
        view.device_rate = 48000;
        page.search_text.assign(1, 'a');  // one letter
    }

    void operator()(toolkit::Context& ctx) {
        if (change_rate) view.device_rate = view.device_rate == 48000 ? 44100 : 48000;
        ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
        toolkit::Ui ui(ctx, toolkit::UiOptions::at(toolkit::Rect::from_min_size({0, 0}, {218, 700})));
        benchmark::DoNotOptimize(draw_library_pane(ui, view, page).size());
    }
};

void run_pane(benchmark::State& state, bool change_rate) {
    toolkit::testing::Harness harness;
    harness.base_input().viewport.native_pixels_per_point = static_cast<float>(state.range(0));
    harness.run([](toolkit::Context& ctx) { ui_kit::install_kit_fonts(ctx); });
    PaneBench pane;
    pane.change_rate = change_rate;
    bench_frames::report_against_seeded(state, harness, [&](toolkit::Context& ctx) { pane(ctx); }, "pane");
}

void BM_LibraryPaneFrame(benchmark::State& state) { run_pane(state, false); }
BENCHMARK(BM_LibraryPaneFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_LibraryPaneRateChange(benchmark::State& state) { run_pane(state, true); }
BENCHMARK(BM_LibraryPaneRateChange)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
