// Frames (body and tessellation) of a page of 40 labels and 20 kit buttons with an open, settled header
// sheet (a 20-line body and a two-button footer) above it, against the same frames without the sheet,
// timed in turn in the same run on the thread's CPU clock.
// Counters: sheet_ms (the sheet's own cost a frame: the frame with it less the frame without) and
// sheet_share_of_60hz (that cost over a 16.7 ms frame). Target: sheet_share_of_60hz ≤ 0.05.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/thread_cpu_clock.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button.h"
#include "ui_kit/dialogs/surface/presenter.h"
#include "ui_kit/primitives/kit_fonts.h"
#include "ui_kit/theme/theme_lookup.h"

namespace {

using namespace veltrane;
using toolkit::Context;
using toolkit::Ui;

const toolkit::Rect kScreen{{0, 0}, {1280, 800}};
constexpr double kFrameAt60Hz = 1.0 / 60.0;

void page(Context& ctx) {
    Ui ui(ctx, toolkit::UiOptions::at(kScreen));
    for (int i = 0; i < 40; ++i) toolkit::Label("Loudness −14 LUFS, true peak −1.0 dBTP, stereo width 112 %").show(ui);
    ui_kit::ButtonSpec button;
    button.label = "Analyse";
    for (int i = 0; i < 20; ++i) ui_kit::show_button(ui, button);
}

void sheet(Context& ctx) {
    ui_kit::SheetSpec spec;
    spec.chrome = ui_kit::kSheetHeaderChrome;
    spec.icon = ui_kit::IconId::Keyboard;
    spec.tone_or_corner_close = 1;
    spec.header_close = true;
    spec.title = "Keyboard Shortcuts";
    spec.subtitle = "Quick reference for transport, editing, and navigation";
    spec.close_label = "Close";
    spec.sheet_id = toolkit::WidgetId::from_text("bench-sheet");
    ui_kit::present_dialog_sheet(
        ctx, spec,
        [](Ui& ui, const ui_kit::SheetEntrance&) {
            for (int i = 0; i < 20; ++i) toolkit::Label("Play / stop — Space").show(ui);
        },
        [](Ui& row) {
            row.with_layout(toolkit::Layout::right_to_left(), [](Ui& end) {
                ui_kit::ButtonSpec close;
                close.label = "Close";
                ui_kit::show_button(end, close);
                close.label = "Copy";
                ui_kit::show_button(end, close);
            });
        });
}

template <typename Body>
double frame_seconds(toolkit::testing::Harness& harness, Body&& body) {
    const double start = bench::thread_cpu_seconds();
    auto frame = harness.run([&](Context& ctx) {
        ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
        body(ctx);
    });
    benchmark::DoNotOptimize(frame.primitives.data());
    return bench::thread_cpu_seconds() - start;
}

void BM_PageWithSheetAgainstPageAlone(benchmark::State& state) {
    toolkit::testing::Harness with, without;
    for (auto* h : {&with, &without}) {
        h->base_input().screen_rect = kScreen;
        h->run([](Context& ctx) { ui_kit::install_kit_fonts(ctx); });
    }
    const auto both = [](Context& ctx) {
        page(ctx);
        sheet(ctx);
    };
    // Past the sizing pass and the entrance: a settled sheet.
    for (int i = 0; i < 3; ++i) frame_seconds(with, both);
    with.advance(1.0);
    for (int i = 0; i < 3; ++i) frame_seconds(with, both);
    frame_seconds(without, page);
    double with_seconds = 0.0, without_seconds = 0.0;
    for (auto _ : state) {
        with_seconds += frame_seconds(with, both);
        without_seconds += frame_seconds(without, page);
    }
    const double frames = static_cast<double>(state.iterations());
    const double sheet_seconds = (with_seconds - without_seconds) / frames;
    state.counters["sheet_ms"] = sheet_seconds * 1e3;
    state.counters["sheet_share_of_60hz"] = sheet_seconds / kFrameAt60Hz;
    state.counters["with_vs_without"] = with_seconds / without_seconds;
}
BENCHMARK(BM_PageWithSheetAgainstPageAlone)->Unit(benchmark::kMillisecond);

}  // namespace
