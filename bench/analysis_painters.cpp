// The analysis painters recorded through a painter and tessellated, frame after frame, at 1 and 2 pixels per
// point: a large vectorscope of 300 × 300 with a reference and a main series of 2,048 pairs each and trails;
// harmonics of 32 rows × 128 harmonics in 700 × 260; fold-down lanes of 1,000 frames in 700 × 200. The peer is
// the toolkit's seeded 5,000-shape interface frame, recorded and tessellated alike in the same run. Reported:
// ms per frame, its share of a 16.7 ms frame and the ratio to the peer. Targets at 2 pixels per point:
// vectorscope at most 10 %, harmonics at most 25 %, fold lanes at most 5 % of a frame. Times are the thread's
// CPU time, so a busy machine does not count the waits for a core.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/thread_cpu_clock.h"
#include "studio_kit/components/analysis/fold_lanes.h"
#include "studio_kit/components/analysis/tone_snapshots.h"
#include "studio_kit/components/analysis/vectorscope.h"
#include "toolkit/paint/painter.h"
#include "toolkit/paint/tessellator.h"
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

// One frame as the shell makes it: the shapes recorded through a painter, then tessellated, the buffers of
// the frame before reused.
class FrameRecorder {
public:
    explicit FrameRecorder(float pixels_per_point) : ppp_(pixels_per_point) {}

    template <typename Paint>
    double cpu_seconds(Paint&& paint) {
        const double start = thread_cpu_seconds();
        const toolkit::Painter painter(layers_, toolkit::LayerId::background(), {{0, 0}, {1180, 760}}, ppp_);
        paint(painter);
        primitives_ = toolkit::tessellate_layers(layers_.take(), ppp_, std::move(primitives_));
        benchmark::DoNotOptimize(primitives_.data());
        return thread_cpu_seconds() - start;
    }

private:
    float ppp_;
    toolkit::GraphicsLayers layers_;
    std::vector<toolkit::ClippedPrimitive> primitives_;
};

// Times `paint` against the seeded frame, alternating so both see the same machine load.
template <typename Paint>
void measure_against_seeded(benchmark::State& state, Paint&& paint) {
    FrameRecorder recorder(static_cast<float>(state.range(0)));
    const auto seeded = toolkit::testing::seeded_interface_shapes({1180, 760});
    const auto peer = [&](const toolkit::Painter& p) {
        for (const auto& s : seeded) p.with_clip_rect(s.clip_rect).add(s.shape);
    };
    recorder.cpu_seconds(paint);  // the buffers grown before timing
    recorder.cpu_seconds(peer);
    double ours = 0.0;
    double seeded_frame = 0.0;
    for (auto _ : state) {
        ours += recorder.cpu_seconds(paint);
        seeded_frame += recorder.cpu_seconds(peer);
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
