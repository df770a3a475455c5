// The analysis painters in harness frames (painted, then tessellated) at 1 and 2 pixels per point: a large
// vectorscope of 300 × 300 with a reference and a main series of 2,048 pairs each and trails; harmonics of
// 32 rows × 128 harmonics in 700 × 260; fold-down lanes of 1,000 frames in 700 × 200. The peer is the
// toolkit's seeded 5,000-shape interface frame through the same harness in the same run. Reported: ms per
// frame, its share of a 16.7 ms frame and the ratio to the peer. Targets at 2 pixels per point: vectorscope
// at most 10 %, harmonics at most 25 %, fold lanes at most 5 % of a frame. Times are the thread's CPU time, so
// a busy machine does not count the waits for a core.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/thread_cpu_clock.h"
#include "studio_kit/components/analysis/fold_lanes.h"
#include "studio_kit/components/analysis/tone_snapshots.h"
#include "studio_kit/components/analysis/vectorscope.h"
#include "toolkit/testing/harness.h"
#include "toolkit/testing/seeded_shapes.h"

namespace {

using namespace veltrane;
using toolkit::Color32;
using toolkit::Rect;
using bench::thread_cpu_seconds;

constexpr double kFrameSeconds = 1.0 / 60.0;
const Color32 kTeal = Color32::from_rgb(56, 200, 186);
const Color32 kMuted = Color32::from_premultiplied(102, 102, 109, 173);
const Color32 kWarm = Color32::from_rgb(240, 150, 70);
const Color32 kGrid = Color32::from_rgb(74, 82, 92);

std::vector<studio_kit::StereoPair> noise_pairs(unsigned seed, float spread) {
    std::mt19937 random(seed);
    std::normal_distribution<float> gauss(0.0f, spread);
    std::vector<studio_kit::StereoPair> pairs(studio_kit::kMaxScopePairs);
    for (auto& p : pairs) {
        const float common = gauss(random);
        p = {common + 0.3f * gauss(random), common + 0.3f * gauss(random)};
    }
    return pairs;
}

struct ToneData {
    std::vector<std::vector<float>> levels;
    std::vector<studio_kit::ToneSnapshot> snapshots;

    ToneData() : levels(studio_kit::kMaxToneRows) {
        for (size_t d = 0; d < levels.size(); ++d) {
            for (size_t h = 0; h < 128; ++h)
                levels[d].push_back(-3.0f - 0.6f * static_cast<float>(h) - 4.0f * std::sin(0.2f * static_cast<float>(d + h)));
            snapshots.push_back({{}, {}, levels[d]});
        }
    }
};

std::vector<studio_kit::FoldFrame> fold_frames() {
    std::vector<studio_kit::FoldFrame> frames(1000);
    for (size_t i = 0; i < frames.size(); ++i) {
        const float s = static_cast<float>(i);
        frames[i] = {0.5f + 0.4f * std::sin(0.05f * s), 0.5f + 0.4f * std::cos(0.04f * s), 0.3f + 0.2f * std::sin(0.01f * s)};
    }
    return frames;
}

template <typename Body>
double seconds_per_frame(toolkit::testing::Harness& harness, int frames, Body&& body) {
    const double start = thread_cpu_seconds();
    for (int i = 0; i < frames; ++i) benchmark::DoNotOptimize(harness.run(body).primitives.size());
    return (thread_cpu_seconds() - start) / frames;
}

// Times `paint` against the seeded frame, alternating so both see the same machine load.
template <typename Paint>
void measure_against_seeded(benchmark::State& state, Paint&& paint) {
    const float ppp = static_cast<float>(state.range(0));
    toolkit::testing::Harness harness;
    harness.base_input().viewport.native_pixels_per_point = ppp;
    const auto seeded = toolkit::testing::seeded_interface_shapes({1180, 760});
    const auto peer = [&](toolkit::Context& ctx) {
        const toolkit::Painter p = ctx.layer_painter({});
        for (const auto& s : seeded) p.with_clip_rect(s.clip_rect).add(s.shape);
    };
    const auto painter_frame = [&](toolkit::Context& ctx) { paint(ctx.layer_painter({})); };
    seconds_per_frame(harness, 2, painter_frame);  // the font atlas made and uploaded before timing
    double ours = 0.0;
    double seeded_frame = 0.0;
    for (auto _ : state) {
        ours += seconds_per_frame(harness, 5, painter_frame);
        seeded_frame += seconds_per_frame(harness, 5, peer);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["painter_ms"] = 1e3 * ours / n;
    state.counters["frame_share"] = ours / n / kFrameSeconds;
    state.counters["seeded_ms"] = 1e3 * seeded_frame / n;
    state.counters["painter_vs_seeded"] = ours / seeded_frame;
}

void BM_Vectorscope(benchmark::State& state) {
    const auto reference = noise_pairs(3, 0.2f);
    const auto main = noise_pairs(5, 0.25f);
    const studio_kit::VectorscopeData data{reference, main, kGrid, kMuted, kTeal, true};
    measure_against_seeded(state, [&](const toolkit::Painter& p) {
        studio_kit::paint_vectorscope(data, p, Rect{{0, 0}, {300, 300}});
    });
}
BENCHMARK(BM_Vectorscope)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Harmonics(benchmark::State& state) {
    const ToneData tones;
    const studio_kit::HarmonicViewStyle style{kTeal, Color32::from_rgb(150, 120, 240), kWarm, kGrid, kMuted};
    measure_against_seeded(state, [&](const toolkit::Painter& p) {
        studio_kit::paint_harmonics(style, p, Rect{{0, 0}, {700, 260}}, tones.snapshots, true, 5);
    });
}
BENCHMARK(BM_Harmonics)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FoldLanes(benchmark::State& state) {
    const auto frames = fold_frames();
    const studio_kit::FoldLanesStyle style{{kTeal, kWarm, Color32::from_rgb(150, 120, 240)}, kGrid};
    measure_against_seeded(state, [&](const toolkit::Painter& p) {
        studio_kit::paint_fold_lanes(style, p, Rect{{0, 0}, {700, 200}}, frames, true, 500);
    });
}
BENCHMARK(BM_FoldLanes)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
