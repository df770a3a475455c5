// Every icon that draws, painted at 16 points into one pass, then tessellated at 1 and 2 pixels per point.
// Reported per pass: shapes and vertices, the time to build the shapes (paint_icon into a painter) and the
// time to tessellate them, measured in the same run. Target: building costs at most half of tessellating
// (build_vs_tessellate ≤ 0.5), so icons stay cheap enough to redraw every frame.

#include <benchmark/benchmark.h>

#include <chrono>

#include "toolkit/paint/painter.h"
#include "toolkit/paint/tessellator.h"
#include "ui_kit/icons/paint_icon.h"

namespace {

using namespace veltrane;
using toolkit::ClippedShape;
using Clock = std::chrono::steady_clock;

constexpr float kSide = 16.0f;
constexpr int kColumns = 24;

// One pass: every id in a grid of 16-point squares.
std::vector<ClippedShape> build_pass() {
    toolkit::GraphicsLayers layers;
    const toolkit::Painter painter(layers, toolkit::LayerId{}, {{0, 0}, {1180, 760}}, 1.0f);
    for (int id = 0; id < ui_kit::kIconCount; ++id) {
        const toolkit::Vec2 at{static_cast<float>(id % kColumns) * 24.0f + 4.0f,
                               static_cast<float>(id / kColumns) * 24.0f + 4.0f};
        ui_kit::paint_icon(ui_kit::IconId(static_cast<uint8_t>(id)), painter, {at, at + toolkit::Vec2{kSide, kSide}},
                           toolkit::Color32::from_rgb(230, 232, 240));
    }
    auto lists = layers.take();
    return lists.empty() ? std::vector<ClippedShape>{} : std::move(lists.front().shapes);
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_KitIcons(benchmark::State& state) {
    const float ppp = static_cast<float>(state.range(0));
    std::vector<toolkit::ClippedPrimitive> primitives = toolkit::tessellate_shapes(build_pass(), ppp);
    double build_seconds = 0.0;
    double tessellate_seconds = 0.0;
    size_t shapes = 0;
    size_t vertices = 0;
    for (auto _ : state) {
        const auto built = Clock::now();
        const std::vector<ClippedShape> pass = build_pass();
        build_seconds += seconds_since(built);
        const auto tessellated = Clock::now();
        primitives = toolkit::tessellate_shapes(pass, ppp, std::move(primitives));
        tessellate_seconds += seconds_since(tessellated);
        benchmark::DoNotOptimize(primitives.data());
        shapes = pass.size();
    }
    for (const auto& p : primitives) vertices += p.mesh.vertices.size();
    const double passes = static_cast<double>(state.iterations());
    state.counters["shapes_per_pass"] = static_cast<double>(shapes);
    state.counters["vertices_per_pass"] = static_cast<double>(vertices);
    state.counters["build_us"] = build_seconds / passes * 1e6;
    state.counters["tessellate_us"] = tessellate_seconds / passes * 1e6;
    state.counters["build_vs_tessellate"] = build_seconds / tessellate_seconds;
}
BENCHMARK(BM_KitIcons)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
