#pragma once
// Timing whole harness frames, and the peer frame the interface benchmarks measure against: the toolkit's
// seeded 5,000-shape interface frame painted through the same harness.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "toolkit/testing/harness.h"
#include "toolkit/testing/seeded_shapes.h"

namespace veltrane::bench_frames {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// Wall seconds per frame over `frames` harness frames of `body`, tessellation included.
template <typename Body>
double seconds_per_frame(toolkit::testing::Harness& harness, int frames, Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) benchmark::DoNotOptimize(harness.run(body).primitives.size());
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

// Times `body` and the seeded peer in turns, five frames each per iteration, and reports `<name>_ms`, its
// `frame_share` of a 16.7 ms frame, `seeded_ms` and `<name>_vs_seeded`.
template <typename Body>
void time_against_seeded(benchmark::State& state, toolkit::testing::Harness& harness, Body&& body,
                         const std::string& name) {
    const SeededFrame peer;
    double body_seconds = 0.0;
    double seeded_seconds = 0.0;
    for (auto _ : state) {
        body_seconds += seconds_per_frame(harness, 5, body);
        seeded_seconds += seconds_per_frame(harness, 5, peer);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters[name + "_ms"] = 1e3 * body_seconds / n;
    state.counters["frame_share"] = body_seconds / n / kFrameSeconds;
    state.counters["seeded_ms"] = 1e3 * seeded_seconds / n;
    state.counters[name + "_vs_seeded"] = body_seconds / seeded_seconds;
}

}  // namespace veltrane::bench_frames
