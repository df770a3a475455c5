// One studio frame of hardware pieces: 60 wide-scale dials with value arcs (all 16 cap styles), 12 tick knobs,
// 4 meter bars 300 points high and 6 inset panels of 300 × 200, painted and tessellated in a harness frame at 1
// and 2 pixels per point. The peer is the toolkit's seeded 5,000-shape interface frame through the same harness
// in the same run. Reported: ms per frame, its share of a 16.7 ms frame and the ratio to the peer. Target: at
// most 10 % of a frame at 2 pixels per point. Another benchmark, run first, reports the one-off cost of shading all 16 cap
// images and 7 rack surfaces, in frames (target: under 2).

#include <benchmark/benchmark.h>

#include <chrono>

#include "app/views/common/meter_pieces.h"
#include "bench/harness_frames.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/instrument/knob.h"
#include "studio_kit/components/instrument/knob_cap_texture.h"
#include "studio_kit/components/instrument/rack_material.h"

namespace {

using namespace veltrane;
using toolkit::Color32;
using toolkit::Rect;
using Clock = std::chrono::steady_clock;

using bench_frames::kFrameSeconds;
const studio_kit::HardwareSkin kSkin{Color32::from_rgb(214, 206, 190), Color32::from_rgb(255, 146, 60), 0};

void paint_hardware_frame(toolkit::Context& ctx) {
    const toolkit::Painter painter = ctx.layer_painter({});
    for (int i = 0; i < 6; ++i) {
        studio_kit::paint_inset_panel(ctx, painter, Rect::from_min_size({static_cast<float>(i % 3) * 310.0f, static_cast<float>(i / 3) * 210.0f}, {300, 200}),
                                      Color32::from_rgb(46, 50, 56), static_cast<uint8_t>(i));
    }
    for (int i = 0; i < 60; ++i) {
        const Rect rect = Rect::from_min_size({static_cast<float>(i % 12) * 76.0f, 430.0f + static_cast<float>(i / 12) * 76.0f}, {72, 72});
        const studio_kit::KnobReading reading{.marker = 1, .marker_value = 0.2f, .rect = rect,
                                              .value = static_cast<float>(i) / 59.0f, .value_arc = 1};
        studio_kit::paint_knob(ctx, painter, reading, static_cast<uint8_t>(i % 16), kSkin, true, 0.5f);
    }
    for (int i = 0; i < 12; ++i) {
        studio_kit::paint_knob_ticks(ctx, painter, Rect::from_min_size({static_cast<float>(i) * 60.0f, 820.0f}, {56, 56}), 34.0f,
                                     0.4f, static_cast<uint8_t>(i % 16), kSkin, true);
    }
    for (int i = 0; i < 4; ++i) {
        const MeterBarStyle style{Rect::from_min_size({940.0f + static_cast<float>(i) * 20.0f, 10.0f}, {12, 300}),
                                  Color32::from_rgb(22, 26, 30), Color32::from_rgb(70, 210, 110),
                                  Color32::from_rgb(245, 200, 50), Color32::from_rgb(250, 60, 40)};
        paint_meter_bar(style, painter, -14.0f + static_cast<float>(i), -4.0f + static_cast<float>(i), Color32::from_rgb(40, 150, 210));
    }
}

// Runs before the frame benchmark so that its first pass also pays for what the caps share once per process (the
// texel geometry): that pass is reported apart as `first_frames`.
void BM_StudioHardwareTextures(benchmark::State& state) {
    double seconds = 0.0;
    double first = -1.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (uint8_t style = 0; style < studio_kit::kCapStyleCount; ++style) benchmark::DoNotOptimize(studio_kit::knob_cap_image(style).pixels.data());
        for (uint8_t c = 0; c < studio_kit::kRackMaterialCount; ++c) benchmark::DoNotOptimize(studio_kit::rack_material_image(c).pixels.data());
        const double pass = std::chrono::duration<double>(Clock::now() - start).count();
        if (first < 0.0) first = pass;
        seconds += pass;
    }
    state.counters["frames"] = seconds / static_cast<double>(state.iterations()) / kFrameSeconds;
    state.counters["first_frames"] = first / kFrameSeconds;
}
BENCHMARK(BM_StudioHardwareTextures)->Unit(benchmark::kMillisecond);

void BM_StudioHardwareFrame(benchmark::State& state) {
    const float ppp = static_cast<float>(state.range(0));
    toolkit::testing::Harness harness;
    harness.base_input().viewport.native_pixels_per_point = ppp;
    bench_frames::report_against_seeded(state, harness, paint_hardware_frame, "hardware");
}
BENCHMARK(BM_StudioHardwareFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
