// Row blends of the CPU rasteriser at each instruction level, on a tile-wide row (64 pixels) and a
// window-wide row (1,180 pixels) of mixed alphas. Each level is timed against the baseline level in the
// same run, in alternating rounds (bench/alternating_ratio.h): ratio_to_level0 above 1 means faster than the
// baseline, and the baseline against itself reads 1.00 ± 0.03.

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "bench/alternating_ratio.h"
#include "raster/color/blend_row.h"
#include "raster/color/simd_level.h"

namespace {

using veltrane::raster::Pixel;
using veltrane::raster::SimdLevel;

std::vector<Pixel> mixed_alpha_row(std::size_t length, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<Pixel> row(length);
    for (Pixel& p : row) {
        const auto draw = [&] { return static_cast<std::uint32_t>(random()); };
        const std::uint32_t kinds[] = {0, 255, 128, draw() & 0xff};
        const std::uint32_t alpha = kinds[draw() % 4];
        const std::uint32_t channel = draw() % (alpha + 1);
        p = alpha << 24 | channel << 16 | channel << 8 | channel;
    }
    return row;
}

void blend(SimdLevel level, bool tinted, const std::vector<Pixel>& source, std::vector<Pixel>& destination) {
    if (tinted) {
        veltrane::raster::blend_tinted_row(level, source, 0xc0a08060u, destination);
    } else {
        veltrane::raster::blend_row(level, source, destination);
    }
}

void BM_Blend(benchmark::State& state) {
    const auto level = static_cast<SimdLevel>(state.range(0));
    const bool tinted = state.range(1) != 0;
    const auto length = static_cast<std::size_t>(state.range(2));
    if (level > veltrane::raster::detect_simd_level()) {
        state.SkipWithError("this processor lacks the level");
        return;
    }
    const std::vector<Pixel> source = mixed_alpha_row(length, 1);
    std::vector<Pixel> destination = mixed_alpha_row(length, 2);
    for (auto _ : state) {
        blend(level, tinted, source, destination);
        benchmark::ClobberMemory();
    }
    const auto pixels = static_cast<double>(state.iterations()) * static_cast<double>(length);
    state.counters["pixels_per_ns"] = benchmark::Counter(pixels * 1e-9, benchmark::Counter::kIsRate);

    // The peer: the baseline level on the same rows, timed alternately with this level.
    const auto at_level = [&](SimdLevel which) {
        return [&, which] {
            blend(which, tinted, source, destination);
            benchmark::ClobberMemory();
        };
    };
    state.counters["ratio_to_level0"] =
        veltrane::bench::alternating_ratio(at_level(SimdLevel::sse2), at_level(level));
}

void level_arguments(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"level", "tinted", "pixels"});
    for (int tinted : {0, 1}) {
        for (int pixels : {64, 1180}) {
            for (int level : {0, 1, 2}) benchmark->Args({level, tinted, pixels});
        }
    }
}

BENCHMARK(BM_Blend)->Apply(level_arguments);

}  // namespace
