// Real-time factor of the mix-bus chain on one core at 48 kHz: seconds of audio processed per second of
// time, through process_mixbus_frame with metering on, with factory preset 0 ("Silk Radio"). Two materials
// (bench/loud_material.h): loud, where the limiter reduces nearly every block (target ≥ 60× real time),
// and mastered, like typical finished music (target ≥ 100×); default_patch on the loud material alongside.
// Each run also times libebur128 measuring integrated, short-term and true peak (I|S|TRUE_PEAK) on the
// same buffer, so that a loaded machine shows in both: libebur128_ratio is its time ÷ the chain's.

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <chrono>
#include <vector>

#include "bench/loud_material.h"
#include "core/mixbus/factory_presets.h"
#include "core/mixbus/mixbus_processor.h"

namespace {

using namespace veltrane;
using Clock = std::chrono::steady_clock;

constexpr size_t kPeerChunkFrames = 4096;

void measure_with_libebur128(const std::vector<StereoFrame>& material) {
    ebur128_state* state = ebur128_init(2, kRate, EBUR128_MODE_I | EBUR128_MODE_S | EBUR128_MODE_TRUE_PEAK);
    const float* samples = &material.front().left;  // StereoFrame is two packed floats
    for (size_t at = 0; at < material.size(); at += kPeerChunkFrames) {
        ebur128_add_frames_float(state, samples + 2 * at, std::min(kPeerChunkFrames, material.size() - at));
    }
    double loudness = 0.0, peak = 0.0;
    ebur128_loudness_global(state, &loudness);
    ebur128_true_peak(state, 0, &peak);
    benchmark::DoNotOptimize(loudness);
    benchmark::DoNotOptimize(peak);
    ebur128_destroy(&state);
}

void run_chain(benchmark::State& state, const Patch& patch, const std::vector<StereoFrame>& material) {
    static_assert(sizeof(StereoFrame) == 2 * sizeof(float));
    MixbusProcessor processor = create_mixbus_processor(kRate, patch);
    double limited_blocks = 0.0, blocks = 0.0, ours_seconds = 0.0, peer_seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        prepare_mixbus_processor(processor);
        for (size_t n = 0; n < material.size(); ++n) {
            const StereoFrame out = process_mixbus_frame(processor, material[n], true);
            benchmark::DoNotOptimize(out);
            if (n % 128 == 0) {
                blocks += 1.0;
                if (current_gain_reduction(processor).limiter < 1.0f) limited_blocks += 1.0;
            }
        }
        benchmark::DoNotOptimize(meter_snapshot(processor));
        const Clock::time_point middle = Clock::now();
        measure_with_libebur128(material);
        const Clock::time_point end = Clock::now();
        const double ours_time = std::chrono::duration<double>(middle - start).count();
        ours_seconds += ours_time;
        peer_seconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(ours_time);
    }
    const double seconds = static_cast<double>(material.size()) / kRate;
    state.counters["realtime_factor"] = seconds * static_cast<double>(state.iterations()) / ours_seconds;
    state.counters["libebur128_ratio"] = peer_seconds / ours_seconds;
    state.counters["limited_fraction"] = limited_blocks / blocks;
}

const std::vector<StereoFrame>& loud() {
    static const std::vector<StereoFrame> material = loud_material(kLoudSeconds);
    return material;
}

const std::vector<StereoFrame>& mastered() {
    static const std::vector<StereoFrame> material = mastered_material(kLoudSeconds);
    return material;
}

void mixbus_silk_radio_loud(benchmark::State& state) { run_chain(state, factory_preset_patches()[0], loud()); }
void mixbus_silk_radio_mastered(benchmark::State& state) {
    run_chain(state, factory_preset_patches()[0], mastered());
}
void mixbus_default_patch_loud(benchmark::State& state) { run_chain(state, default_patch(), loud()); }

BENCHMARK(mixbus_silk_radio_loud)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(mixbus_silk_radio_mastered)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(mixbus_default_patch_loud)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
