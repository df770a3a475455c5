// The kit theme's per-frame costs, each as a ratio to its peer measured in the same run: one typed
// context-memory read (the least any widget pays to find its state).
//   theme_for_ui: installed entry, two nested scoped themes, and a region whose style has another
//     selection fill (the last one rebases). Target: within 4× of the read.
//   install_theme with nothing changed (the application's per-frame refresh). Target: within 4×.
//   animate at rest on 1,000 ids (per id).
// The counter x_memory_read is each case's time per operation over the peer's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/theme/theme_lookup.h"

namespace {

using namespace veltrane;
using toolkit::Context;
using toolkit::Ui;
using Clock = std::chrono::steady_clock;

const toolkit::Rect kScreen{{0, 0}, {800, 600}};

// The peer: nanoseconds of one typed context-memory read, averaged over many.
double memory_read_ns(Context& ctx) {
    const toolkit::WidgetId id = toolkit::WidgetId::from_text("bench.entry");
    ctx.memory().write(id, ui_kit::TransitionState{});
    constexpr int kReads = 1'000'000;
    const auto start = Clock::now();
    for (int i = 0; i < kReads; ++i) benchmark::DoNotOptimize(ctx.memory().find<ui_kit::TransitionState>(id));
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kReads;
}

// Runs `loop(state)` timed, and reports the time per operation over the peer's.
template <typename Loop>
void measured(benchmark::State& state, Context& ctx, double operations_per_iteration, Loop&& loop) {
    const double peer = memory_read_ns(ctx);
    const auto start = Clock::now();
    loop();
    const double total = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    const double per_operation = total / (static_cast<double>(state.iterations()) * operations_per_iteration);
    state.counters["memory_read_ns"] = peer;
    state.counters["x_memory_read"] = per_operation / peer;
}

void BM_ThemeForUi(benchmark::State& state) {
    toolkit::testing::Harness harness;
    harness.run([&](Context& ctx) {
        ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
        Ui root(ctx, toolkit::UiOptions::at(kScreen));
        root.set_style(ctx.style());
        ui_kit::KitTheme outer = ui_kit::dark_theme();
        outer.accent = toolkit::Color32::from_rgb(200, 60, 60);
        ui_kit::with_scoped_theme(root, outer, nullptr, [&](Ui& a) {
            ui_kit::with_scoped_theme(a, ui_kit::dark_theme(), nullptr, [&](Ui& b) {
                b.scope([&](Ui& region) {
                    auto style = std::make_shared<toolkit::Style>(region.style());
                    style->visuals.selection.bg_fill = toolkit::Color32::from_rgb(34, 170, 102);
                    region.set_style(std::move(style));
                    measured(state, ctx, 3.0, [&] {
                        for (auto _ : state) {
                            benchmark::DoNotOptimize(ui_kit::theme_for_ui(root));
                            benchmark::DoNotOptimize(ui_kit::theme_for_ui(b));
                            benchmark::DoNotOptimize(ui_kit::theme_for_ui(region));
                        }
                    });
                });
            });
        });
    });
}
BENCHMARK(BM_ThemeForUi);

void BM_InstallThemeUnchanged(benchmark::State& state) {
    toolkit::testing::Harness harness;
    harness.run([&](Context& ctx) {
        const ui_kit::KitTheme theme = ui_kit::dark_theme();
        ui_kit::install_theme(theme, ctx, false);
        measured(state, ctx, 1.0, [&] {
            for (auto _ : state) ui_kit::install_theme(theme, ctx, false);
        });
    });
}
BENCHMARK(BM_InstallThemeUnchanged);

void BM_AnimateAtRest(benchmark::State& state) {
    constexpr int kIds = 1000;
    std::vector<toolkit::WidgetId> ids;
    for (int i = 0; i < kIds; ++i) ids.push_back(toolkit::WidgetId::from_text("bench.button").child_number(i).child("hover"));
    toolkit::testing::Harness harness;
    harness.run([&](Context& ctx) {
        for (const auto id : ids) ui_kit::animate(ctx, id, 1.0f, ui_kit::kHoverDuration, ui_kit::Easing::EaseOutCubic, false, true);
        measured(state, ctx, kIds, [&] {
            for (auto _ : state) {
                for (const auto id : ids) {
                    benchmark::DoNotOptimize(
                        ui_kit::animate(ctx, id, 1.0f, ui_kit::kHoverDuration, ui_kit::Easing::EaseOutCubic, false, true));
                }
            }
        });
    });
}
BENCHMARK(BM_AnimateAtRest);

}  // namespace
