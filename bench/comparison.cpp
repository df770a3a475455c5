// One comparison measurement: analyse_track on an 8-second excerpt at 48 kHz with factory preset 0, against
// a plain chain loop over the same excerpt in the same run. Target: analyse_track's throughput at least
// 0.8 × the plain loop's (the measurement adds at most a quarter to the chain's cost); compare the two
// `frames_per_second` counters.

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

#include "core/mixbus/factory_presets.h"
#include "core/mixbus/mixbus_processor.h"
#include "engine/audition/mix_report.h"
#include "engine/tracks/demo_clip.h"

namespace {

using namespace veltrane;

SharedComparisonSource eight_seconds() {
    const SharedTrack clip = synthesize_demo_clip();
    const uint64_t frames = 8 * kDemoClipRate;
    return std::make_shared<const ComparisonSource>(
        ComparisonSource{TrackExcerpt{clip, 48000, Passage{0.0f, 1.0f, -14.0f}}, frames, kDemoClipRate});
}

void report(benchmark::State& state, const ComparisonSource& source) {
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(source.frames),
                                                             benchmark::Counter::kIsIterationInvariantRate);
}

void comparison_analyse_track(benchmark::State& state) {
    const SharedComparisonSource source = eight_seconds();
    const std::atomic<uint64_t> generation{0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(analyse_track(*source, factory_preset_patches()[0], CancelToken{generation, 0}));
    }
    report(state, *source);
}

void peer_plain_chain(benchmark::State& state) {
    const SharedComparisonSource source = eight_seconds();
    for (auto _ : state) {
        auto processor =
            std::make_unique<MixbusProcessor>(create_mixbus_processor(source->rate, factory_preset_patches()[0]));
        StereoFrame sum;
        for (uint64_t j = 0; j < source->frames + MIXBUS_LATENCY; ++j) {
            const StereoFrame out = process_mixbus_frame(*processor, frame_at(*source, j), j >= MIXBUS_LATENCY);
            sum.left += out.left;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(finish_and_measure(*processor));
    }
    report(state, *source);
}

BENCHMARK(comparison_analyse_track)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_plain_chain)->Unit(benchmark::kMillisecond);

}  // namespace
