#pragma once
// Timing whole harness frames, and the peer frame the interface benchmarks measure against: the toolkit's
// seeded 5,000-shape interface frame painted through the same harness.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "toolkit/paint/tessellator.h"
#include "toolkit/testing/harness.h"
#include "toolkit/testing/seeded_shapes.h"

namespace veltrane::bench_frames {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// Wall seconds per frame over `frames` frames of `body` in the harness's context, tessellation included.
// Frames run as the program's window loop runs them: each frame's shapes are tessellated into the buffers
// of the frame before (`primitives`), not into the fresh buffers of a harness result.
template <typename Body>
double seconds_per_frame(toolkit::testing::Harness& harness, int frames, Body&& body,
                         std::vector<toolkit::ClippedPrimitive>& primitives) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        const toolkit::FrameOutput frame = harness.context().run_frame(harness.base_input(), body);
        harness.advance(toolkit::testing::Harness::kFrameStep);
        primitives = toolkit::tessellate_layers(frame.shapes, frame.pixels_per_point, std::move(primitives));
        benchmark::DoNotOptimize(primitives.size());
        toolkit::release_shared_meshes(primitives);  // as the window loop does once the frame is drawn
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

// The seeded frame over a 1180 × 760 window, as a harness frame body.
class SeededFrame {
public:
    SeededFrame() : shapes_(toolkit::testing::seeded_interface_shapes({1180, 760})) {}
    void operator()(toolkit::Context& ctx) const {
        const toolkit::Painter p = ctx.layer_painter({});
        for (const auto& s : shapes_) p.with_clip_rect(s.clip_rect).add(s.shape);
    }

private:
    std::vector<toolkit::ClippedShape> shapes_;
};

// Times `body` against the seeded frame in the same harness, alternating so both see the same machine load,
// after two untimed frames of each (fonts, textures and buffers made). Reports `<name>_ms`, `frame_share`
// (of a 16.7 ms frame), `seeded_ms` and `<name>_vs_seeded`.
template <typename Body>
void report_against_seeded(benchmark::State& state, toolkit::testing::Harness& harness, Body&& body,
                           const std::string& name) {
    const SeededFrame peer;
    std::vector<toolkit::ClippedPrimitive> our_primitives, peer_primitives;
    seconds_per_frame(harness, 2, body, our_primitives);
    seconds_per_frame(harness, 2, peer, peer_primitives);
    double ours = 0.0;
    double seeded_frame = 0.0;
    for (auto _ : state) {
        ours += seconds_per_frame(harness, 5, body, our_primitives);
        seeded_frame += seconds_per_frame(harness, 5, peer, peer_primitives);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters[name + "_ms"] = 1e3 * ours / n;
    state.counters["frame_share"] = ours / n / kFrameSeconds;
    state.counters["seeded_ms"] = 1e3 * seeded_frame / n;
    state.counters[name + "_vs_seeded"] = ours / seeded_frame;
}

}  // namespace veltrane::bench_frames
