#pragma once
// The sheet benchmarks' measure: frames (body and tessellation) with a settled sheet against peer
// frames without it, timed in turn in the same run on the thread's CPU clock, over a 1280 × 800 screen
// with the kit's fonts and dark theme. Counters: sheet_ms (the sheet's own cost a frame: the frame with it
// less the peer frame), sheet_share_of_60hz (that cost over a 16.7 ms frame), with_vs_without and the
// passes a frame with the sheet takes (2 when the sheet keeps asking for a discarded pass).

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/thread_cpu_clock.h"
#include "toolkit/paint/tessellator.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::bench {

inline const toolkit::Rect kSheetScreen{{0, 0}, {1280, 800}};

// CPU seconds of one frame of `body` in the harness's context, run as the program's window loop runs it:
// its shapes tessellated into the buffers of the frame before (`primitives`). `passes` (when given) gets
// the frame's pass count.
template <typename Body>
double kit_frame_seconds(toolkit::testing::Harness& harness, Body&& body, std::vector<toolkit::ClippedPrimitive>& primitives,
                         uint32_t* passes = nullptr) {
    const double start = thread_cpu_seconds();
    const toolkit::FrameOutput frame = harness.context().run_frame(harness.base_input(), [&](toolkit::Context& ctx) {
        ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
        body(ctx);
    });
    harness.advance(toolkit::testing::Harness::kFrameStep);
    primitives = toolkit::tessellate_layers(frame.shapes, frame.pixels_per_point, std::move(primitives));
    benchmark::DoNotOptimize(primitives.data());
    if (passes) *passes += frame.passes;
    return thread_cpu_seconds() - start;
}

// `with` draws the sheet (and whatever the peer draws); `seed(ctx)` runs once before the sheet's first frame.
template <typename With, typename Without, typename Seed>
void measure_sheet_frames(benchmark::State& state, With&& with_sheet, Without&& without_sheet, Seed&& seed) {
    toolkit::testing::Harness with, without;
    for (auto* h : {&with, &without}) {
        h->base_input().screen_rect = kSheetScreen;
        h->run([](toolkit::Context& ctx) { ui_kit::install_kit_fonts(ctx); });
    }
    seed(with.context());
    std::vector<toolkit::ClippedPrimitive> with_primitives, without_primitives;
    // Past the sizing pass and the entrance: a settled sheet.
    for (int i = 0; i < 3; ++i) kit_frame_seconds(with, with_sheet, with_primitives);
    with.advance(1.0);
    for (int i = 0; i < 3; ++i) kit_frame_seconds(with, with_sheet, with_primitives);
    kit_frame_seconds(without, without_sheet, without_primitives);
    double with_seconds = 0.0, without_seconds = 0.0;
    uint32_t passes = 0;
    for (auto _ : state) {
        with_seconds += kit_frame_seconds(with, with_sheet, with_primitives, &passes);
        without_seconds += kit_frame_seconds(without, without_sheet, without_primitives);
    }
    const double frames = static_cast<double>(state.iterations());
    const double sheet_seconds = (with_seconds - without_seconds) / frames;
    state.counters["sheet_ms"] = sheet_seconds * 1e3;
    state.counters["sheet_share_of_60hz"] = sheet_seconds * 60.0;
    state.counters["with_vs_without"] = with_seconds / without_seconds;
    state.counters["passes_per_frame"] = passes / frames;
}

}  // namespace veltrane::bench
