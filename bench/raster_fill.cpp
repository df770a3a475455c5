// The mesh rasteriser on typical interface shapes at each instruction level: a 300 × 40 rounded button
// with a feathered edge, a full-width panel (opaque and translucent), a run of 12-pixel glyphs, an image at
// 1:1, a gradient, the thin translucent strips of a twelve-row waterfall and a spectrum's feathered outline
// of 1,200 points (the live analysis view: long strips of small vertex-coloured triangles). Each level is
// timed against the baseline level in the same run, in alternating rounds (bench/alternating_ratio.h):
// ratio_to_level0 above 1 means faster than the baseline, and the baseline against itself reads 1.00 ± 0.03.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alternating_ratio.h"
#include "raster/mesh/rasterize_mesh.h"
#include "raster/tests/interface_shapes.h"

namespace {

using namespace veltrane::raster;

enum Shape { button, panel, translucent_panel, glyphs, image, gradient_mesh, waterfall, spectrum };

struct Scene {
    PreparedMesh mesh;
    TextureCache textures;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

Scene scene(Shape shape) {
    Scene s;
    s.textures = testing::white_cache();
    testing::MeshBuilder mesh;
    switch (shape) {
        case button:
            s.width = 320, s.height = 60;
            testing::rounded_rect(mesh, 10.3f, 10.0f, 310.3f, 50.0f, 8.0f, testing::premultiplied(40, 110, 220, 255));
            break;
        case panel:
        case translucent_panel:
            s.width = 1180, s.height = 120;
            mesh.rect(0, 0, 1180, 120,
                      shape == panel ? Rgba8{30, 30, 34, 255} : testing::premultiplied(30, 30, 34, 200));
            break;
        case glyphs: {
            s.width = 1180, s.height = 16;
            s.textures.insert(testing::image_id, testing::glyph_atlas(12));
            mesh = testing::MeshBuilder(testing::image_id);
            for (int i = 0; i < 90; ++i) {
                const float x = 2.0f + 13.0f * static_cast<float>(i);
                const float u0 = static_cast<float>(i % 3) / 3.0f;
                mesh.rect(x, 2.0f, x + 12.0f, 14.0f, {230, 230, 230, 255}, true, u0, 0.0f, u0 + 1.0f / 3.0f, 1.0f);
            }
            break;
        }
        case image: {
            s.width = 256, s.height = 128;
            std::vector<Pixel> texels(256 * 128);
            for (std::size_t i = 0; i < texels.size(); ++i)
                texels[i] = 0xff000000u | static_cast<Pixel>(i * 2654435761u >> 8);
            s.textures.insert(testing::image_id, testing::texture_of(256, 128, texels, {1, 1, 0, 0}));
            mesh = testing::MeshBuilder(testing::image_id);
            mesh.rect(0, 0, 256, 128, {255, 255, 255, 255}, true, 0, 0, 1, 1);
            break;
        }
        case gradient_mesh:
            s.width = 300, s.height = 200;
            testing::gradient(mesh, 0.0f, 0.0f, 300.0f, 200.0f);
            break;
        case waterfall:
            s.width = 584, s.height = 310;
            testing::ribbons(mesh, 584.0f, 310.0f, 12);
            break;
        case spectrum:
            s.width = 1180, s.height = 280;
            testing::feathered_line(mesh, 1180.0f, 280.0f, 1200);
            break;
    }
    s.mesh = mesh.mesh;
    return s;
}

void draw(const Scene& s, SimdLevel level, std::vector<Pixel>& pixels) {
    SurfaceBuffer target = new_surface_buffer(pixels, s.width, s.height);
    const ClipRect clip{{0, 0}, {static_cast<float>(s.width), static_cast<float>(s.height)}};
    rasterize_mesh(EdgePrecision::Fine, level, s.textures, target, clip, s.mesh, 0.0f, 0.0f);
}

void BM_Fill(benchmark::State& state) {
    const auto level = static_cast<SimdLevel>(state.range(0));
    if (level > detect_simd_level()) {
        state.SkipWithError("this processor lacks the level");
        return;
    }
    const Scene s = scene(static_cast<Shape>(state.range(1)));
    std::vector<Pixel> pixels(s.width * s.height, 0xff808080u);
    for (auto _ : state) {
        draw(s, level, pixels);
        benchmark::ClobberMemory();
    }
    const auto area = static_cast<double>(state.iterations()) * static_cast<double>(s.width * s.height);
    state.counters["megapixels_per_s"] = benchmark::Counter(area * 1e-6, benchmark::Counter::kIsRate);

    // The peer: the baseline level on the same shape, timed alternately with this level.
    const auto at_level = [&](SimdLevel which) {
        return [&, which] {
            draw(s, which, pixels);
            benchmark::ClobberMemory();
        };
    };
    state.counters["ratio_to_level0"] =
        veltrane::bench::alternating_ratio(at_level(SimdLevel::sse2), at_level(level));
}

void shape_arguments(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"level", "shape"});
    for (int shape : {button, panel, translucent_panel, glyphs, image, gradient_mesh, waterfall, spectrum}) {
        for (int level : {0, 1, 2}) benchmark->Args({level, shape});
    }
}

BENCHMARK(BM_Fill)->Apply(shape_arguments);

}  // namespace
