// One frame of about 5,000 interface shapes (rounded rectangles with strokes, circles, polylines,
// segments, shadows; fixed seed) on a 1180 × 760 point window, tessellated at 1 and 2 pixels per point.
// Target: under 2 ms per frame on one core (at least 2,500 shapes per ms). Measured alongside, with a
// display: writing the same meshes into OpenGL buffers under llvmpipe (glFinish included), and the ratio
// of the two times (tessellate_vs_upload above 1: tessellating takes longer than uploading).

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>

#include "toolkit/paint/tessellator.h"
#include "toolkit/shell/gl_renderer.h"

namespace {

using namespace veltrane::toolkit;

constexpr int kShapes = 5000;
constexpr Rect kWindow{{0, 0}, {1180, 760}};

std::vector<ClippedShape> frame_shapes() {
    std::mt19937 rng(5000);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto colour = [&] { return Color32::from_rgb(rng() & 0xff, rng() & 0xff, rng() & 0xff); };
    std::vector<ClippedShape> shapes;
    for (int i = 0; i < kShapes; ++i) {
        const Vec2 at{uniform(0, 1100), uniform(0, 700)};
        const int kind = static_cast<int>(rng() % 20);
        Shape shape;
        if (kind < 8) {
            shape = RectShape{Rect::from_min_size(at, {uniform(20, 120), uniform(16, 60)}),
                              CornerRadius::same(static_cast<uint8_t>(rng() % 12)), colour(), {1, colour()},
                              static_cast<StrokeKind>(rng() % 3)};
        } else if (kind < 12) {
            shape = CircleShape{at, uniform(2, 24), colour(), {1.5f, colour()}};
        } else if (kind < 15) {
            PathShape path;
            for (int p = 0; p < 8; ++p) path.points.push_back(at + Vec2{p * 10.0f, uniform(-20, 20)});
            path.stroke = {1.5f, colour(), {}};
            shape = path;
        } else if (kind < 18) {
            shape = SegmentShape{at, at + Vec2{uniform(-80, 80), uniform(-80, 80)}, {1, colour()}};
        } else {
            shape = ShadowShape{Rect::from_min_size(at, {uniform(40, 200), uniform(30, 120)}), CornerRadius::same(6),
                                uniform(6, 16), {0, 0, 0, 80}};
        }
        // A few clip regions, as panels give them.
        const float clip_x = static_cast<float>(i / 1000) * 236.0f;
        shapes.push_back({{{clip_x, 0}, {clip_x + 600, kWindow.max.y}}, std::move(shape)});
    }
    return shapes;
}

size_t vertex_count(const std::vector<ClippedPrimitive>& primitives) {
    size_t n = 0;
    for (const ClippedPrimitive& p : primitives) n += p.mesh.vertices.size();
    return n;
}

void BM_Tessellate(benchmark::State& state) {
    const float ppp = static_cast<float>(state.range(0));
    const auto shapes = frame_shapes();
    // As the shell does: each frame reuses the buffers of the one before (the first frame grows them).
    std::vector<ClippedPrimitive> primitives = tessellate_shapes(shapes, ppp);
    for (auto _ : state) {
        primitives = tessellate_shapes(shapes, ppp, std::move(primitives));
        benchmark::DoNotOptimize(primitives.data());
    }
    const size_t vertices = vertex_count(primitives);
    state.counters["shapes_per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kShapes * 1e-3, benchmark::Counter::kIsRate);
    state.counters["vertices_per_frame"] = static_cast<double>(vertices);
}
BENCHMARK(BM_Tessellate)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A hidden window with a GL 3.3 core context, made once.
struct GlSetup {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::optional<veltrane::toolkit::shell::GlRenderer> renderer;

    GlSetup() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        std::string error;
        if (context) {
            if (auto created = veltrane::toolkit::shell::GlRenderer::create(error)) renderer.emplace(std::move(*created));
        }
    }
};

void BM_GlUpload(benchmark::State& state) {
    static GlSetup gl;
    if (!gl.renderer) {
        state.SkipWithError("no display with OpenGL 3.3 (run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1)");
        return;
    }
    const float ppp = static_cast<float>(state.range(0));
    const auto shapes = frame_shapes();
    const auto primitives = tessellate_shapes(shapes, ppp);
    double upload_seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        gl.renderer->upload_only(primitives);
        upload_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The peer: tessellating the same frame as often, in the same run.
    std::vector<ClippedPrimitive> again = tessellate_shapes(shapes, ppp);
    const auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < state.iterations(); ++i) {
        again = tessellate_shapes(shapes, ppp, std::move(again));
        benchmark::DoNotOptimize(again.data());
    }
    const double tessellate_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["shapes_per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kShapes * 1e-3, benchmark::Counter::kIsRate);
    state.counters["vertices_per_frame"] = static_cast<double>(vertex_count(primitives));
    state.counters["tessellate_vs_upload"] = tessellate_seconds / upload_seconds;
    state.SetLabel(veltrane::toolkit::shell::GlRenderer::renderer_name());
}
BENCHMARK(BM_GlUpload)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
