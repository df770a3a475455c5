// Whole frames of the CPU rasteriser (raster_render_frame) against Mesa's llvmpipe drawing the same meshes
// through the program's OpenGL renderer, read-back included, on a surfaceless EGL display.
//
// Frames: the tessellation benchmark's seeded frame of 5,000 shapes over an opaque background, with text
// through the toolkit's fonts, four meter bars and a caret, at 1180 × 760 and 1080 × 680, built through
// the toolkit's headless harness. Scenarios:
//   cold       every layer rendered (a new renderer each frame, every texture uploaded)
//   unchanged  the same frame again
//   animated   the meter bars and the caret move; dirty_tile_share says how many tiles that dirties
//   resize     the two sizes in turn
//   scroll     everything moves by a few pixels each frame, so every layer is new
// Each runs at every instruction level (0 SSE2, 1 SSE4.1, 2 AVX2) and reports frames per second by the wall
// clock (the pool's workers do much of the work), the llvmpipe time per frame and ratio_llvmpipe_over_ours
// (above 1: we are faster). Cold frames also report the bytes the canvas and the layers hold. Every other
// scenario reports its cost as a share of a cold frame measured in the same run (share_of_cold) and of the
// editor's 16 ms tick (share_of_tick), and what its frames did on average: layers rendered, tiles composited,
// tiles copied out and mesh bytes compared against cached layers.
//
// Threads: VELTRANE_RASTER_THREADS=N (default 2) or =all, the caller included; LP_NUM_THREADS is set to
// the same before the GL context is made. Mesa reads it once, so run the program once per thread count:
//   VELTRANE_RASTER_THREADS=2 bench_raster_frame; VELTRANE_RASTER_THREADS=all bench_raster_frame

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "raster/color/simd_level.h"
#include "raster/llvmpipe/gl_reference.h"
#include "raster/llvmpipe/toolkit_frame.h"
#include "raster/renderer/frame_pipeline.h"
#include "raster/renderer/raster_thread_pool.h"
#include "toolkit/testing/harness.h"
#include "toolkit/testing/seeded_shapes.h"

namespace {

using namespace veltrane;

enum Scenario { cold, unchanged, animated, resize, scroll };
constexpr std::array<std::array<std::uint32_t, 2>, 2> kSizes = {{{1180, 760}, {1080, 680}}};
constexpr int kAnimationFrames = 8;

const char* const kLines[] = {
    "Loudness −14.2 LUFS integrated, true peak −1.0 dBTP",
    "Low shelf 120 Hz +1.5 dB · High shelf 9.5 kHz −0.8 dB",
    "Glue compressor 2:1, attack 30 ms, release auto",
    "Stereo width 104 % below 150 Hz folded to mono",
};

// One frame of the benchmark's interface; `step` moves the meters and the caret.
// `scroll` moves the seeded shapes up by that many points.
void draw_interface(toolkit::Context& ctx, const std::vector<toolkit::ClippedShape>& shapes, float width, float height,
                    int step, float scroll = 0.0f) {
    using toolkit::Rect;
    const toolkit::Painter painter = ctx.layer_painter(toolkit::LayerId::background());
    painter.rect_filled({{0, 0}, {width, height}}, {}, toolkit::Color32::from_rgb(24, 26, 32));
    const toolkit::LayerTransform moved{{0.0f, -scroll}, 1.0f};
    for (const toolkit::ClippedShape& shape : shapes) {
        toolkit::Shape copy = shape.shape;
        toolkit::transform_shape(copy, moved);
        painter.with_clip_rect(moved.to_screen_rect(shape.clip_rect)).add(std::move(copy));
    }

    toolkit::Mesh text;
    for (int line = 0; line < 24; ++line) {
        const auto galley = ctx.fonts().layout(
            toolkit::LayoutJob::simple(kLines[line % 4], toolkit::FontId{13.0f, {}}, {220, 222, 230, 255}), 1.0f);
        ctx.fonts().add_text_mesh(*galley, {16.0f, 40.0f + 22.0f * static_cast<float>(line)}, text);
    }
    painter.add(toolkit::MeshShape{std::move(text)});

    // Meters and caret under clips of their own, so they stay primitives of their own.
    const Rect meters{{width - 92, height - 262}, {width - 6, height - 38}};
    const toolkit::Painter meter_painter = painter.with_clip_rect(meters);
    for (int m = 0; m < 4; ++m) {
        const float phase = 0.37f * static_cast<float>(step) + 0.21f * static_cast<float>(m);
        const float level = 0.3f + 0.6f * (phase - static_cast<float>(static_cast<int>(phase)));
        const float left = meters.min.x + 4 + 21.0f * static_cast<float>(m);
        meter_painter.rect_filled({{left, meters.max.y - 4 - 216 * level}, {left + 14, meters.max.y - 4}}, {},
                                  toolkit::Color32::from_rgb(90, 200, 120));
    }
    const float caret_x = 420.0f + 7.0f * static_cast<float>(step % 4);
    const Rect caret{{caret_x, 300}, {caret_x + 1, 316}};
    painter.with_clip_rect({caret.min - toolkit::Vec2{1, 1}, caret.max + toolkit::Vec2{1, 1}})
        .rect_filled(caret, {}, toolkit::Color32::from_rgb(240, 240, 240));
}

std::size_t threads_asked() {
    const char* value = std::getenv("VELTRANE_RASTER_THREADS");
    if (value && std::string(value) == "all") return std::max(1u, std::thread::hardware_concurrency());
    if (value && std::atoi(value) > 0) return static_cast<std::size_t>(std::atoi(value));
    return 2;
}

struct BenchSetup {
    std::size_t threads = threads_asked();
    std::vector<toolkit::ClippedPrimitive> frames[2][kAnimationFrames];
    std::vector<raster::ClippedPrimitive> raster_frames[2][kAnimationFrames];
    std::vector<toolkit::ClippedPrimitive> scroll_frames[2][kAnimationFrames];
    std::vector<raster::ClippedPrimitive> raster_scroll_frames[2][kAnimationFrames];
    toolkit::TexturesDelta textures;  // every texture the frames use, in order
    raster::TexturesDelta raster_textures;
    std::unique_ptr<raster::llvmpipe::GlReference> gl;
    std::string gl_error;

    BenchSetup() {
        toolkit::testing::Harness harness;
        for (std::size_t s = 0; s < 2; ++s) {
            const auto width = static_cast<float>(kSizes[s][0]);
            const auto height = static_cast<float>(kSizes[s][1]);
            const auto shapes = toolkit::testing::seeded_interface_shapes({width, height});
            harness.base_input().screen_rect = {{0, 0}, {width, height}};
            for (int k = 0; k < kAnimationFrames; ++k) {
                auto result = harness.run([&](toolkit::Context& ctx) { draw_interface(ctx, shapes, width, height, k); });
                frames[s][k] = std::move(result.primitives);
                raster_frames[s][k] = raster::raster_primitives(frames[s][k]);
                textures.append(std::move(result.textures_delta));
                auto scrolled = harness.run([&](toolkit::Context& ctx) {
                    draw_interface(ctx, shapes, width, height, k, 3.0f * static_cast<float>(k + 1));
                });
                scroll_frames[s][k] = std::move(scrolled.primitives);
                raster_scroll_frames[s][k] = raster::raster_primitives(scroll_frames[s][k]);
                textures.append(std::move(scrolled.textures_delta));
            }
        }
        raster_textures = raster::raster_delta(textures);
        raster::set_raster_thread_count(threads);
        setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
        gl = raster::llvmpipe::GlReference::open(gl_error);
    }
};

BenchSetup& setup() {
    static BenchSetup instance;
    return instance;
}

// Which frame of the scenario the i-th iteration draws: size index and animation step.
std::array<std::size_t, 2> frame_of(Scenario scenario, std::size_t size, std::int64_t i) {
    switch (scenario) {
        case animated:
        case scroll: return {size, static_cast<std::size_t>(i % kAnimationFrames)};
        case resize: return {i % 2 == 0 ? size : 1 - size, 0};
        default: return {size, 0};
    }
}

constexpr double kTickSeconds = 0.016;

// The counters of the timed frames, summed.
struct FrameWork {
    double layers_rendered = 0;
    double tiles_composited = 0;
    double tiles_copied_out = 0;
    double bytes_compared = 0;

    void add(const raster::FrameCounters& counters) {
        layers_rendered += static_cast<double>(counters.layers_rendered);
        tiles_composited += static_cast<double>(counters.tiles_composited);
        tiles_copied_out += static_cast<double>(counters.tiles_copied_out);
        bytes_compared += static_cast<double>(counters.bytes_compared);
    }
    void report(benchmark::State& state, double frames) const {
        state.counters["layers_rendered"] = layers_rendered / frames;
        state.counters["tiles_composited"] = tiles_composited / frames;
        state.counters["tiles_copied_out"] = tiles_copied_out / frames;
        state.counters["bytes_compared"] = bytes_compared / frames;
    }
};

// A cold frame of the first animation step at this size and level, the best of a few: the yardstick the
// other scenarios are measured against in the same run.
double cold_frame_seconds(std::size_t size, raster::SimdLevel level, raster::SurfaceBuffer& target) {
    BenchSetup& bench = setup();
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        raster::RasterRenderer renderer = raster::new_raster_renderer_at_level(false, level);
        const auto start = std::chrono::steady_clock::now();
        raster::raster_render_frame(renderer, target, bench.raster_frames[size][0], bench.raster_textures, 1.0f);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

double dirty_tile_share(const raster::RasterRenderer& renderer) {
    const auto& flags = renderer.tiles.flags;
    const auto dirty = std::count_if(flags.begin(), flags.end(), [](std::uint8_t f) { return (f & raster::tile_dirty) != 0; });
    return static_cast<double>(dirty) / static_cast<double>(std::max<std::size_t>(1, flags.size()));
}

void BM_Frame(benchmark::State& state) {
    const auto scenario = static_cast<Scenario>(state.range(0));
    const auto size = static_cast<std::size_t>(state.range(1));
    const auto level = static_cast<raster::SimdLevel>(state.range(2));
    if (level > raster::detect_simd_level()) {
        state.SkipWithError("this processor lacks the level");
        return;
    }
    BenchSetup& bench = setup();
    const raster::RasterPoolLease keep_workers = raster::lease_raster_pool();
    raster::SurfaceBuffer targets[2] = {raster::new_owned_surface_buffer(kSizes[0][0], kSizes[0][1]),
                                        raster::new_owned_surface_buffer(kSizes[1][0], kSizes[1][1])};
    raster::RasterRenderer renderer = raster::new_raster_renderer_at_level(false, level);
    const raster::TexturesDelta nothing;
    const auto& frames = scenario == scroll ? bench.raster_scroll_frames : bench.raster_frames;
    FrameWork work;
    auto render = [&](std::int64_t i, bool priming = false) {
        const auto [s, k] = frame_of(scenario, size, i);
        if (scenario == cold) renderer = raster::new_raster_renderer_at_level(false, level);
        const bool textures = scenario == cold || priming;
        raster::raster_render_frame(renderer, targets[s], frames[s][k], textures ? bench.raster_textures : nothing,
                                    1.0f);
        if (!priming) work.add(renderer.counters);
    };
    render(1, true);  // textures in, layers warm, the frame before the first timed one

    std::int64_t i = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) render(i++);
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        static_cast<double>(state.iterations());
    work.report(state, static_cast<double>(state.iterations()));
    if (scenario != cold) {
        const double cold_frame = cold_frame_seconds(size, level, targets[size]);
        state.counters["share_of_cold"] = ours / cold_frame;
        state.counters["share_of_tick"] = ours / kTickSeconds;
    }

    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["threads"] = static_cast<double>(bench.threads);
    state.counters["primitives"] = static_cast<double>(bench.frames[size][0].size());
    if (scenario == cold) {
        double layer_bytes = 0;
        for (const auto& [key, layer] : renderer.meshes) layer_bytes += static_cast<double>(layer.pixels.size() * 4);
        state.counters["canvas_bytes"] = static_cast<double>(renderer.canvas.pixel_count() * 4);
        state.counters["layer_bytes"] = layer_bytes;
    }
    if (scenario == animated) {
        double share = 0;
        for (int k = 0; k < kAnimationFrames; ++k) {
            render(i++);
            share += dirty_tile_share(renderer);
        }
        state.counters["dirty_tile_share"] = share / kAnimationFrames;
    }

    // The peer: the same frames through llvmpipe, after one frame that uploads the textures.
    if (!bench.gl) {
        state.SetLabel("no llvmpipe peer: " + bench.gl_error);
        return;
    }
    auto draw = [&](std::int64_t n, bool priming = false) {
        const auto [s, k] = frame_of(scenario, size, n);
        const bool textures = scenario == cold || priming;
        benchmark::DoNotOptimize(bench.gl->draw(kSizes[s][0], kSizes[s][1], bench.frames[s][k],
                                                textures ? bench.textures : toolkit::TexturesDelta{}));
    };
    draw(1, true);
    const std::int64_t peer_frames = std::clamp<std::int64_t>(state.iterations(), 4, 24);
    const auto peer_start = std::chrono::steady_clock::now();
    for (std::int64_t n = 0; n < peer_frames; ++n) draw(n);
    const double theirs = std::chrono::duration<double>(std::chrono::steady_clock::now() - peer_start).count() /
                          static_cast<double>(peer_frames);
    state.counters["llvmpipe_ms"] = theirs * 1e3;
    state.counters["ratio_llvmpipe_over_ours"] = theirs / ours;
    state.SetLabel(bench.gl->renderer_name());
}

void frame_arguments(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"scenario", "size", "level"});
    for (int scenario : {cold, unchanged, animated, resize, scroll}) {
        for (int size : {0, 1}) {
            for (int level : {0, 1, 2}) benchmark->Args({scenario, size, level});
        }
    }
}

BENCHMARK(BM_Frame)->Apply(frame_arguments)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
