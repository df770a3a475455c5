// The A/B blend runs on the UI thread every frame of a morph; it should cost about as much as a plain
// lerp over the same 39 values. The peer is that lerp.
#include <benchmark/benchmark.h>

#include "core/mixbus/factory_presets.h"

namespace veltrane {
namespace {

void BM_BlendPatches(benchmark::State& state) {
    const Patch& a = factory_preset_patches()[0];
    const Patch& b = factory_preset_patches()[19];
    float t = 0.0f;
    for (auto _ : state) {
        t = t >= 1.0f ? 0.0f : t + 0.01f;
        Patch blended = blend_patches(a, b, t);
        benchmark::DoNotOptimize(blended);
    }
}
BENCHMARK(BM_BlendPatches);

void BM_PeerLinearLerp(benchmark::State& state) {
    const auto a = patch_values_by_id(factory_preset_patches()[0]);
    const auto b = patch_values_by_id(factory_preset_patches()[19]);
    float t = 0.0f;
    for (auto _ : state) {
        t = t >= 1.0f ? 0.0f : t + 0.01f;
        std::array<float, kParamCount> out;
        for (int i = 0; i < kParamCount; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_PeerLinearLerp);

}  // namespace
}  // namespace veltrane
