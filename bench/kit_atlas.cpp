// Loading the program's image atlases, each timed in turn with its peer in the same run on the thread's
// CPU clock.
// - "veltrane/ink", decoded and kept as the atlas's level 0 (premultiplied colours), against libpng's
//   simplified API decoding the same bytes to RGBA. Counter ink_vs_libpng; target ≤ 1.5.
// - "veltrane/orbit" as the program loads it, its top 338 rows only, against a load of the whole image.
//   Counter band_vs_whole; target ≤ 0.4 (the band's load stops after its rows).

#include <benchmark/benchmark.h>
#include <png.h>

#include <vector>

#include "bench/thread_cpu_clock.h"
#include "ui_kit/images/image_atlas.h"
#include "ui_kit/images/program_artwork.h"

namespace {

using namespace veltrane;
using ui_kit::AtlasSource;
using ui_kit::ImageAtlas;

// A load through a fresh atlas over the same bytes: an atlas decodes only once in its life.
double atlas_load_seconds(const ImageAtlas& program_atlas, AtlasSource source, uint32_t rows_kept) {
    const double start = bench::thread_cpu_seconds();
    ImageAtlas atlas(source, rows_kept, program_atlas.name(), program_atlas.png(), program_atlas.grid());
    benchmark::DoNotOptimize(ui_kit::load_atlas_image(atlas));
    return bench::thread_cpu_seconds() - start;
}

double libpng_simplified_seconds(const ImageAtlas& program_atlas) {
    const double start = bench::thread_cpu_seconds();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> pixels;
    if (png_image_begin_read_from_memory(&image, program_atlas.png().data(), program_atlas.png().size())) {
        image.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    }
    png_image_free(&image);
    benchmark::DoNotOptimize(pixels.data());
    return bench::thread_cpu_seconds() - start;
}

void BM_InkAtlasAgainstLibpngSimplified(benchmark::State& state) {
    const ImageAtlas& ink = ui_kit::ink_atlas();
    double atlas_seconds = 0.0, libpng_seconds = 0.0;
    for (auto _ : state) {
        atlas_seconds += atlas_load_seconds(ink, AtlasSource::whole_image, 0);
        libpng_seconds += libpng_simplified_seconds(ink);
    }
    const double loads = static_cast<double>(state.iterations());
    state.counters["ink_load_ms"] = atlas_seconds * 1e3 / loads;
    state.counters["libpng_ms"] = libpng_seconds * 1e3 / loads;
    state.counters["ink_vs_libpng"] = atlas_seconds / libpng_seconds;
}
BENCHMARK(BM_InkAtlasAgainstLibpngSimplified)->Unit(benchmark::kMillisecond);

void BM_OrbitBandAgainstWholeImage(benchmark::State& state) {
    const ImageAtlas& orbit = ui_kit::orbit_atlas();
    double band_seconds = 0.0, whole_seconds = 0.0;
    for (auto _ : state) {
        band_seconds += atlas_load_seconds(orbit, AtlasSource::top_rows, 338);
        whole_seconds += atlas_load_seconds(orbit, AtlasSource::whole_image, 0);
    }
    const double loads = static_cast<double>(state.iterations());
    state.counters["band_load_ms"] = band_seconds * 1e3 / loads;
    state.counters["whole_load_ms"] = whole_seconds * 1e3 / loads;
    state.counters["band_vs_whole"] = band_seconds / whole_seconds;
}
BENCHMARK(BM_OrbitBandAgainstWholeImage)->Unit(benchmark::kMillisecond);

}  // namespace
