// Frames (body and tessellation) of the notices viewer with the program's notices text (no query, then
// "ofl") and of the shortcuts sheet with a 40-row table and a query, each against an empty frame timed in
// turn in the same run on the thread's CPU clock. Both sheets parse and filter their data every frame.
// Counters as bench/sheet_frames.h gives them. Target: sheet_share_of_60hz ≤ 0.05 each.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/notices/program_notices.h"
#include "bench/sheet_frames.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/dialogs/notices/notices_sheet.h"
#include "ui_kit/dialogs/shortcuts/shortcuts_sheet.h"

namespace {

using namespace veltrane;
using toolkit::Context;

const auto kEmptyFrame = [](Context&) {};

void BM_NoticesViewer(benchmark::State& state, const char* query) {
    ui_kit::NoticesSheet notices;
    notices.id = toolkit::WidgetId::from_text("bench.notices");
    notices.text = program_notices_text();
    bench::measure_sheet_frames(
        state, [&](Context& ctx) { ui_kit::present_notices_sheet(ctx, notices); }, kEmptyFrame,
        [&](Context& ctx) { ctx.memory().write(notices.id.child("dk-notices-query"), std::string(query)); });
}
BENCHMARK_CAPTURE(BM_NoticesViewer, no_query, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NoticesViewer, ofl, "ofl")->Unit(benchmark::kMillisecond);

void BM_ShortcutsSheetWithAQuery(benchmark::State& state) {
    static const char* const kKeys[] = {"Cmd+Z", "Cmd+Shift+Z / Ctrl+Y", "Space", "Option+Cmd+E", "Ctrl++"};
    std::vector<std::string> labels;
    std::vector<ui_kit::ShortcutRow> rows;
    for (int i = 0; i < 40; ++i) labels.push_back("Action number " + std::to_string(i) + " of the studio");
    for (int i = 0; i < 40; ++i) rows.push_back({kKeys[i % 5], labels[static_cast<size_t>(i)]});
    const ui_kit::ShortcutCategory categories[] = {
        {"Transport", std::span(rows).subspan(0, 10), ui_kit::IconId::SlidersVertical},
        {"Editing", std::span(rows).subspan(10, 10), ui_kit::IconId::Trash},
        {"View", std::span(rows).subspan(20, 10), ui_kit::IconId::ZoomIn},
        {"Files", std::span(rows).subspan(30, 10), ui_kit::IconId::Folder}};
    ui_kit::ShortcutsSheet sheet;
    sheet.id = toolkit::WidgetId::from_text("bench.shortcuts");
    sheet.categories = categories;
    bench::measure_sheet_frames(
        state, [&](Context& ctx) { ui_kit::present_shortcuts_sheet(ctx, sheet); }, kEmptyFrame,
        [&](Context& ctx) { ctx.memory().write(sheet.id.child("dk-sc-query"), std::string("ctrl")); });
}
BENCHMARK(BM_ShortcutsSheetWithAQuery)->Unit(benchmark::kMillisecond);

}  // namespace
