// Frames (body and tessellation) of a page of 40 labels and 20 kit buttons with an open, settled header
// sheet (a 20-line body and a two-button footer) above it, against the same frames without the sheet,
// timed in turn in the same run on the thread's CPU clock.
// Counters as bench/sheet_frames.h gives them. Target: sheet_share_of_60hz ≤ 0.05.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/sheet_frames.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button.h"
#include "ui_kit/dialogs/surface/presenter.h"

namespace {

using namespace veltrane;
using toolkit::Context;
using toolkit::Ui;

void page(Context& ctx) {
    Ui ui(ctx, toolkit::UiOptions::at(bench::kSheetScreen));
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

void BM_PageWithSheetAgainstPageAlone(benchmark::State& state) {
    const auto both = [](Context& ctx) {
        page(ctx);
        sheet(ctx);
    };
    bench::measure_sheet_frames(state, both, page, [](Context&) {});
}
BENCHMARK(BM_PageWithSheetAgainstPageAlone)->Unit(benchmark::kMillisecond);

}  // namespace
