// One 512-frame device block at 48 kHz: the renderer with factory preset 0 playing a looping track of noise
// (and, in the live variant, a capture callback and the live-input reader feeding it), converted by the f32
// device adaptor. Reports budget_fraction: CPU time per block ÷ the block's real-time length (512 / 48,000 s);
// the target is at most 0.02 on one core.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/mixbus/factory_presets.h"
#include "engine/devices/device_callback.h"

namespace {

constexpr uint32_t kRate = 48000;
constexpr std::size_t kBlock = 512;

std::vector<float> noise(std::size_t samples) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
    std::vector<float> values(samples);
    for (float& v : values) v = uniform(random);
    return values;
}

void render_device_block(benchmark::State& state) {
    const bool live = state.range(0) != 0;
    veltrane::RenderSettings settings;
    settings.patch = veltrane::factory_preset_patches()[0];
    settings.repeat = 1;
    auto [writer, reader] = veltrane::create_render_link(settings, 0.0f);
    veltrane::SharedTrack track;
    if (!live) track = veltrane::track_from_interleaved(kRate, noise(2 * kRate * 10)).value();

    veltrane::OutputCallbackState callback;
    callback.renderer = veltrane::create_renderer(kRate, track, std::move(reader), veltrane::create_analysis_taps());
    callback.left.resize(kBlock);
    callback.right.resize(kBlock);
    callback.buffer_frames = kBlock;
    const auto ring = veltrane::create_capture_ring();
    if (live) callback.live_input = veltrane::create_live_input_reader(ring);

    const std::vector<float> captured = noise(2 * kBlock);
    std::vector<float> device(2 * kBlock);
    for (auto _ : state) {
        if (live) veltrane::capture_callback<float>(*ring, 2, captured);
        veltrane::fill_device_buffer<float>(device, callback);
        benchmark::DoNotOptimize(device.data());
        // Nobody drains the taps here; keep their rings from filling so every block does its full work.
        callback.renderer->scope.taps->meters.discard(1);
        callback.renderer->scope.taps->frames.discard(kBlock);
        callback.renderer->scope.taps->traces.discard(8);
    }
    // Block seconds per CPU second, inverted: the share of the real-time budget one block costs.
    state.counters["budget_fraction"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / kRate,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(render_device_block)->Arg(0)->ArgName("live");
BENCHMARK(render_device_block)->Arg(1)->ArgName("live");
