// A 120-character folder path fitted into a third of its width, at its end and at its start, against one
// layout of the whole path, timed in turn in the same run on the thread's CPU clock. Each operation runs
// in a frame of its own after two empty frames, which drop the context's laid-out texts, so every layout
// is made anew. Counters: end_vs_whole and start_vs_whole. Target: each ≤ 10 (one layout of the whole
// text, one of "…" and about log2(n) trial layouts).

#include <benchmark/benchmark.h>

#include <string>

#include "bench/thread_cpu_clock.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/fonts/kit_fonts.h"

namespace {

using namespace veltrane;
using toolkit::Context;

const std::string kPath =
    "/home/anna/Music/Mastering/2026 Album sessions/Disc one/Final mixes for approval/Track 07 - Nightfall (long version).wav";
const toolkit::FontId kFont{12.5f, toolkit::proportional_family()};

template <typename Operation>
double fresh_frame_seconds(toolkit::testing::Harness& harness, Operation&& operation) {
    harness.run_idle();
    harness.run_idle();
    double seconds = 0.0;
    harness.run([&](Context& ctx) {
        const toolkit::Painter painter = ctx.layer_painter({});
        const double start = bench::thread_cpu_seconds();
        benchmark::DoNotOptimize(operation(painter));
        seconds = bench::thread_cpu_seconds() - start;
    });
    return seconds;
}

void BM_FitTextAgainstOneWholeLayout(benchmark::State& state) {
    toolkit::testing::Harness harness;
    harness.run([](Context& ctx) { ui_kit::install_kit_fonts(ctx); });
    float width = 0.0f;
    harness.run([&](Context& ctx) { width = ui_kit::layout_text_line(ctx.layer_painter({}), kPath, kFont)->rect.width(); });
    const float third = width / 3.0f;
    double whole = 0.0, end = 0.0, start = 0.0;
    for (auto _ : state) {
        whole += fresh_frame_seconds(harness, [](const toolkit::Painter& p) { return ui_kit::layout_text_line(p, kPath, kFont); });
        end += fresh_frame_seconds(harness, [&](const toolkit::Painter& p) { return ui_kit::fit_text_end(p, kPath, kFont, third).layout; });
        start += fresh_frame_seconds(harness, [&](const toolkit::Painter& p) { return ui_kit::fit_text_start(p, kPath, kFont, third); });
    }
    state.counters["path_chars"] = static_cast<double>(kPath.size());
    state.counters["whole_us"] = whole / static_cast<double>(state.iterations()) * 1e6;
    state.counters["end_vs_whole"] = end / whole;
    state.counters["start_vs_whole"] = start / whole;
}
BENCHMARK(BM_FitTextAgainstOneWholeLayout)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(false);

}  // namespace
