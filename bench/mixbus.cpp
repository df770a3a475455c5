// Real-time factor of the mix-bus chain on one core at 48 kHz: seconds of audio processed per second of
// CPU time, through process_mixbus_frame with metering on. Two cases on the same loud material (seeded
// noise and low tones at about −10 dBFS RMS, so the limiter reduces most blocks and its 8-phase
// reconstruction runs): factory preset 0 ("Silk Radio"), the target case (≥ 50× real time), and
// default_patch, reported alongside.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/loud_material.h"
#include "core/mixbus/factory_presets.h"
#include "core/mixbus/mixbus_processor.h"

namespace {

using namespace veltrane;

void run_chain(benchmark::State& state, const Patch& patch) {
    static const std::vector<StereoFrame> material = loud_material(kLoudSeconds);
    MixbusProcessor processor = create_mixbus_processor(kRate, patch);
    double limited_blocks = 0.0, blocks = 0.0;
    for (auto _ : state) {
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
    }
    // Seconds of audio per second of CPU time.
    state.counters["realtime_factor"] = benchmark::Counter(kLoudSeconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["limited_fraction"] = limited_blocks / blocks;
}

void mixbus_silk_radio(benchmark::State& state) { run_chain(state, factory_preset_patches()[0]); }
void mixbus_default_patch(benchmark::State& state) { run_chain(state, default_patch()); }

BENCHMARK(mixbus_silk_radio)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(mixbus_default_patch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
