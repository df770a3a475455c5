// One frame of 300 kit buttons (mixed styles and sizes, half with a leading icon, a third with a shortcut
// hint), laid out, painted and tessellated, against one frame of 300 of the toolkit's plain buttons with
// the same labels, timed in turn in the same run on the thread's CPU clock.
// Counters: kit_buttons_per_ms, plain_buttons_per_ms and kit_vs_plain (the kit frame's time over the plain
// one's). Target: kit_vs_plain ≤ 4 (the kit button adds a surface mesh, an icon and a transition).

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "bench/thread_cpu_clock.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/button.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/theme/theme_lookup.h"

namespace {

using namespace veltrane;
using toolkit::Context;
using toolkit::Ui;

constexpr int kButtons = 300;
const toolkit::Rect kScreen{{0, 0}, {1600, 1000}};

std::vector<ui_kit::ButtonSpec> kit_specs() {
    constexpr std::array<const char*, 6> labels = {"Analyse", "Export", "Cancel", "Apply", "Open recent", "Save"};
    constexpr std::array<ui_kit::ControlStyle, 5> styles = {ui_kit::ControlStyle::Primary, ui_kit::ControlStyle::Secondary,
                                                            ui_kit::ControlStyle::Ghost, ui_kit::ControlStyle::DangerSoft,
                                                            ui_kit::ControlStyle::Danger};
    constexpr std::array<ui_kit::ControlSize, 3> sizes = {ui_kit::ControlSize::Small, ui_kit::ControlSize::Medium,
                                                          ui_kit::ControlSize::Large};
    std::vector<ui_kit::ButtonSpec> specs(kButtons);
    for (int i = 0; i < kButtons; ++i) {
        ui_kit::ButtonSpec& spec = specs[i];
        spec.label = labels[i % labels.size()];
        spec.style = styles[i % styles.size()];
        spec.size = sizes[i % sizes.size()];
        if (i % 2 == 0) spec.leading_icon = ui_kit::IconId::Download;
        if (i % 3 == 0) spec.shortcut = ui_kit::KeyShortcut{toolkit::Modifiers::with_ctrl(), toolkit::Key::S};
    }
    return specs;
}

template <typename Body>
double frame_seconds(toolkit::testing::Harness& harness, Body&& body) {
    const double start = bench::thread_cpu_seconds();
    auto frame = harness.run([&](Context& ctx) {
        ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
        Ui ui(ctx, toolkit::UiOptions::at(kScreen));
        ui.allocate_ui_with_layout(kScreen.size(), toolkit::Layout::wrapping_rows(), body);
    });
    benchmark::DoNotOptimize(frame.primitives.data());
    return bench::thread_cpu_seconds() - start;
}

void BM_KitButtonsAgainstPlainButtons(benchmark::State& state) {
    toolkit::testing::Harness harness;
    harness.base_input().screen_rect = kScreen;
    harness.run([](Context& ctx) { ui_kit::install_kit_fonts(ctx); });
    const std::vector<ui_kit::ButtonSpec> specs = kit_specs();
    const auto kit = [&](Ui& ui) {
        for (const auto& spec : specs) ui_kit::show_button(ui, spec);
    };
    const auto plain = [&](Ui& ui) {
        for (const auto& spec : specs) toolkit::Button(spec.label).show(ui);
    };
    frame_seconds(harness, kit);  // fonts and glyph atlas warmed for both
    frame_seconds(harness, plain);
    double kit_seconds = 0.0, plain_seconds = 0.0;
    for (auto _ : state) {
        kit_seconds += frame_seconds(harness, kit);
        plain_seconds += frame_seconds(harness, plain);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["kit_buttons_per_ms"] = kButtons * frames / (kit_seconds * 1e3);
    state.counters["plain_buttons_per_ms"] = kButtons * frames / (plain_seconds * 1e3);
    state.counters["kit_vs_plain"] = kit_seconds / plain_seconds;
}
BENCHMARK(BM_KitButtonsAgainstPlainButtons)->Unit(benchmark::kMillisecond);

}  // namespace
