// Real-time factor of the mix-bus chain on one core at 48 kHz: seconds of audio processed per CPU second
// of the benchmark's thread (bench/thread_cpu_clock.h), through process_mixbus_block in 512-frame device
// blocks with metering on, with factory preset 0 ("Silk Radio"). Two materials (bench/loud_material.h):
// loud, where the limiter reduces nearly every block (target ≥ 60× real time), and mastered, like typical
// finished music (target ≥ 100×); default_patch on the loud material alongside, the same chain called
// frame by frame (process_mixbus_frame), and the true-peak limiter alone on both. Each run also times
// libebur128 measuring integrated, short-term and true peak (I|S|TRUE_PEAK) on the same buffer the same
// way: libebur128_ratio is the chain's time ÷ libebur128's (how many of libebur128's measurements one pass
// through the chain costs).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <span>
#include <vector>

#include "bench/libebur128_peer.h"
#include "bench/loud_material.h"
#include "core/mixbus/factory_presets.h"
#include "core/mixbus/mixbus_processor.h"

namespace {

using namespace veltrane;

constexpr size_t kPeerChunkFrames = 4096;
constexpr size_t kDeviceBlockFrames = 512;

// Times `pass` (one pass over the material) in thread CPU time, with libebur128 measuring the same buffer
// after each pass.
template <typename Pass>
void run_against_peer(benchmark::State& state, const std::vector<StereoFrame>& material, Pass pass) {
    static_assert(sizeof(StereoFrame) == 2 * sizeof(float));
    double ours_seconds = 0.0, peer_seconds = 0.0;
    for (auto _ : state) {
        const double start = bench::thread_cpu_seconds();
        pass();
        const double ours_time = bench::thread_cpu_seconds() - start;
        ours_seconds += ours_time;
        // StereoFrame is two packed floats, so the material reads as interleaved samples.
        peer_seconds += libebur128_seconds(&material.front().left, material.size(), kRate,
                                           EBUR128_MODE_I | EBUR128_MODE_S | EBUR128_MODE_TRUE_PEAK,
                                           kPeerChunkFrames);
        state.SetIterationTime(ours_time);
    }
    const double seconds = static_cast<double>(material.size()) / kRate;
    state.counters["realtime_factor"] = seconds * static_cast<double>(state.iterations()) / ours_seconds;
    state.counters["libebur128_ratio"] = ours_seconds / peer_seconds;
}

enum class Calls { Blocks, Frames };

void run_chain(benchmark::State& state, const Patch& patch, const std::vector<StereoFrame>& material,
               Calls calls = Calls::Blocks) {
    MixbusProcessor processor = create_mixbus_processor(kRate, patch);
    std::vector<StereoFrame> output(kDeviceBlockFrames);
    double limited_blocks = 0.0, blocks = 0.0;
    run_against_peer(state, material, [&] {
        prepare_mixbus_processor(processor);
        for (size_t n = 0; n < material.size(); n += kDeviceBlockFrames) {
            const size_t count = std::min(kDeviceBlockFrames, material.size() - n);
            const std::span<const StereoFrame> block = std::span(material).subspan(n, count);
            if (calls == Calls::Blocks) {
                process_mixbus_block(processor, block, output, true);
            } else {
                for (size_t i = 0; i < count; ++i) output[i] = process_mixbus_frame(processor, block[i], true);
            }
            benchmark::DoNotOptimize(output.data());
            blocks += 1.0;
            if (current_gain_reduction(processor).limiter < 1.0f) limited_blocks += 1.0;
        }
        benchmark::DoNotOptimize(meter_snapshot(processor));
    });
    state.counters["limited_fraction"] = limited_blocks / blocks;
}

// The true-peak limiter alone, set as the preset sets it, fed the material straight: the stage whose
// reconstruction costs most.
void run_limiter(benchmark::State& state, const Patch& patch, const std::vector<StereoFrame>& material) {
    TruePeakLimiter limiter = create_mixbus_processor(kRate, patch).limiter;
    run_against_peer(state, material, [&] {
        reset_true_peak_limiter(limiter);
        for (const StereoFrame& frame : material) benchmark::DoNotOptimize(process_true_peak_limiter(limiter, frame));
    });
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
void mixbus_silk_radio_loud_frames(benchmark::State& state) {
    run_chain(state, factory_preset_patches()[0], loud(), Calls::Frames);
}
void mixbus_silk_radio_mastered_frames(benchmark::State& state) {
    run_chain(state, factory_preset_patches()[0], mastered(), Calls::Frames);
}
void mixbus_default_patch_loud(benchmark::State& state) { run_chain(state, default_patch(), loud()); }
void limiter_silk_radio_loud(benchmark::State& state) { run_limiter(state, factory_preset_patches()[0], loud()); }
void limiter_silk_radio_mastered(benchmark::State& state) {
    run_limiter(state, factory_preset_patches()[0], mastered());
}

BENCHMARK(mixbus_silk_radio_loud)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(mixbus_silk_radio_mastered)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(mixbus_silk_radio_loud_frames)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(mixbus_silk_radio_mastered_frames)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(mixbus_default_patch_loud)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(limiter_silk_radio_loud)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(limiter_silk_radio_mastered)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
