// Steady-state frames of the fake title bar with Edit (16 rows with shortcuts) and its "Adjust level"
// submenu open, against frames of the same labels as the toolkit's plain buttons (the five headings in a
// row, the menu rows in one plain popup), timed in turn in the same run on the thread's CPU clock.
// Counters: kit_vs_plain (the kit frame's time over the plain one's; target ≤ 3), kit_frames_per_ms,
// plain_frames_per_ms, and kit_allocations_per_frame and plain_allocations_per_frame (operator new calls
// of one frame, harness and tessellation included).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/test_support/allocation_counter.h"
#include "bench/thread_cpu_clock.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/button.h"
#include "toolkit/ui/menu.h"
#include "toolkit/ui/popup.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/menu/menu_records.h"
#include "ui_kit/testing/fake_menus.h"
#include "ui_kit/theme/theme_lookup.h"

namespace {

using namespace veltrane;
using toolkit::Context;
using toolkit::Ui;

const toolkit::Rect kScreen{{0, 0}, {1600, 1000}};
constexpr int kExtraEditRows = 11;  // with the five fake rows that carry one: 16 rows with shortcuts

struct FrameCost {
    double seconds = 0.0;
    uint64_t allocations = 0;
    size_t texts = 0;  // text shapes painted
};

size_t count_texts(const toolkit::testing::FrameResult& frame) {
    size_t texts = 0;
    for (const auto& layer : frame.shapes) {
        for (const auto& shape : layer.shapes) texts += std::holds_alternative<toolkit::TextShape>(shape.shape) ? 1 : 0;
    }
    return texts;
}

template <typename Body>
FrameCost run_frame(toolkit::testing::Harness& harness, Body&& body) {
    const test_support::AllocationCounter counter;
    const double start = bench::thread_cpu_seconds();
    auto frame = harness.run([&](Context& ctx) {
        ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
        Ui ui(ctx, toolkit::UiOptions::at(kScreen));
        body(ui);
    });
    const double seconds = bench::thread_cpu_seconds() - start;
    const uint64_t allocations = counter.allocations();
    benchmark::DoNotOptimize(frame.primitives.data());
    return {seconds, allocations, count_texts(frame)};
}

std::vector<std::string> plain_labels() {
    std::vector<std::string> labels{"Undo", "Redo", "Copy settings", "Paste settings", "Raise ceiling"};
    for (int i = 0; i < kExtraEditRows; ++i) labels.push_back("Snapshot " + std::to_string(i + 1));
    for (const char* label : {"Adjust level", "Reset chain", "-18 LUFS", "-14 LUFS", "-12 LUFS", "-9 LUFS"}) {
        labels.emplace_back(label);
    }
    return labels;
}

// A harness with the kit's fonts; each side has its own, since a context keeps one popup open at a time.
std::unique_ptr<toolkit::testing::Harness> kit_harness() {
    auto harness = std::make_unique<toolkit::testing::Harness>();
    harness->base_input().screen_rect = kScreen;
    harness->run([](Context& ctx) { ui_kit::install_kit_fonts(ctx); });
    return harness;
}

void BM_KitMenusAgainstPlainPopup(benchmark::State& state) {
    const auto kit_side = kit_harness();
    const auto plain_side = kit_harness();
    toolkit::testing::Harness& harness = *kit_side;

    ui_kit::testing::FakeTitleBar bar;
    bar.extra_edit_rows = kExtraEditRows;
    const auto kit = [&](Ui& ui) { ui_kit::testing::show_fake_title_bar(ui, bar); };
    // Open Edit, then its Adjust level row (the 17th row of the menu), as the pointer would.
    run_frame(harness, kit);
    const toolkit::WidgetId edit_heading =
        (*ui_kit::completed_bar_list(harness.context(), ui_kit::menu_bar_key(*bar.bar_id)))[1].id;
    const toolkit::WidgetId edit = ui_kit::heading_popup_id(edit_heading);
    run_frame(harness, [&](Ui& ui) {
        toolkit::open_popup(ui.ctx(), edit);
        kit(ui);
    });
    run_frame(harness, kit);
    const auto rows = ui_kit::read_menu_keyboard_state(harness.context(), ui_kit::menu_keyboard_key(edit))->rows;
    const toolkit::WidgetId adjust = ui_kit::submenu_id(rows.at(5 + kExtraEditRows).id);
    run_frame(harness, [&](Ui& ui) {
        toolkit::set_menu_open_item(ui.ctx(), edit, adjust);
        kit(ui);
    });
    for (int i = 0; i < 3; ++i) run_frame(harness, kit);

    const std::vector<std::string> headings{"File", "Edit", "Listen", "View", "Help"};
    const std::vector<std::string> labels = plain_labels();
    const toolkit::WidgetId plain_popup = toolkit::WidgetId::from_text("bench.plain-popup");
    const auto plain = [&](Ui& ui) {
        toolkit::open_popup(ui.ctx(), plain_popup);
        toolkit::Response anchor;
        ui.horizontal([&](Ui& row) {
            for (const std::string& heading : headings) anchor = toolkit::Button(heading).show(row);
        });
        toolkit::Popup popup = toolkit::Popup::below(plain_popup, anchor);
        popup.show(ui.ctx(), [&](Ui& menu) {
            for (const std::string& label : labels) toolkit::Button(label).show(menu);
        });
    };
    for (int i = 0; i < 3; ++i) run_frame(*plain_side, plain);

    FrameCost kit_total, plain_total;
    for (auto _ : state) {
        const FrameCost k = run_frame(harness, kit);
        const FrameCost p = run_frame(*plain_side, plain);
        kit_total.seconds += k.seconds;
        kit_total.allocations += k.allocations;
        plain_total.seconds += p.seconds;
        plain_total.allocations += p.allocations;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["kit_vs_plain"] = kit_total.seconds / plain_total.seconds;
    state.counters["kit_frames_per_ms"] = frames / (kit_total.seconds * 1e3);
    state.counters["plain_frames_per_ms"] = frames / (plain_total.seconds * 1e3);
    state.counters["kit_allocations_per_frame"] = static_cast<double>(kit_total.allocations) / frames;
    state.counters["plain_allocations_per_frame"] = static_cast<double>(plain_total.allocations) / frames;
    // Both frames paint every label (the kit's rows add their shortcuts and the submenu marker).
    state.counters["kit_texts"] = static_cast<double>(run_frame(harness, kit).texts);
    state.counters["plain_texts"] = static_cast<double>(run_frame(*plain_side, plain).texts);
}
BENCHMARK(BM_KitMenusAgainstPlainPopup)->Unit(benchmark::kMillisecond);

}  // namespace
