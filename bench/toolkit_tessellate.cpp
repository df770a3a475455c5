// One frame of about 5,000 interface shapes (rounded rectangles with strokes, circles, polylines,
// segments, shadows; fixed seed) on a 1180 × 760 point window, tessellated at 1 and 2 pixels per point.
// Target: under 2 ms per frame on one core (at least 2,500 shapes per ms).
// The peer, in the same run: Dear ImGui's draw list on the shapes it can draw alike (all but the blurred
// shadows, which are timed apart), at the same pixels per point. Target: ours at least as fast
// (imgui_vs_ours ≥ 1), with vertices per shape reported for both so speed is not bought with coarser
// curves. Also measured, with a display: writing the same meshes into OpenGL buffers under llvmpipe
// (glFinish included), and the ratio of the two times (tessellate_vs_upload above 1: tessellating takes
// longer than uploading).

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "bench/imgui_draw_peer.h"
#include "bench/thread_cpu_clock.h"
#include "toolkit/paint/tessellator.h"
#include "toolkit/shell/gl_renderer.h"
#include "toolkit/testing/seeded_shapes.h"

namespace {

using namespace veltrane::toolkit;
using veltrane::bench::ImGuiDrawPeer;

constexpr int kShapes = testing::kSeededShapeCount;

std::vector<ClippedShape> frame_shapes() { return testing::seeded_interface_shapes({1180, 760}); }

// The frame's shapes the peer draws too (`shared`), or the others.
std::vector<ClippedShape> frame_part(bool shared) {
    std::vector<ClippedShape> part;
    for (ClippedShape& s : frame_shapes()) {
        if (ImGuiDrawPeer::can_draw(s.shape) == shared) part.push_back(std::move(s));
    }
    return part;
}

size_t vertex_count(const std::vector<ClippedPrimitive>& primitives) {
    size_t n = 0;
    for (const ClippedPrimitive& p : primitives) n += p.mesh.vertices.size();
    return n;
}

// Tessellates the shapes frame after frame, as the shell does: each frame reuses the buffers of the one
// before (the first frame grows them).
void tessellate_frames(benchmark::State& state, const std::vector<ClippedShape>& shapes) {
    const float ppp = static_cast<float>(state.range(0));
    std::vector<ClippedPrimitive> primitives = tessellate_shapes(shapes, ppp);
    for (auto _ : state) {
        primitives = tessellate_shapes(shapes, ppp, std::move(primitives));
        benchmark::DoNotOptimize(primitives.data());
    }
    state.counters["shapes_per_ms"] = benchmark::Counter(static_cast<double>(state.iterations() * shapes.size()) * 1e-3,
                                                         benchmark::Counter::kIsRate);
    state.counters["vertices_per_shape"] = static_cast<double>(vertex_count(primitives)) / shapes.size();
}

void BM_Tessellate(benchmark::State& state) { tessellate_frames(state, frame_shapes()); }
BENCHMARK(BM_Tessellate)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_TessellateShared(benchmark::State& state) { tessellate_frames(state, frame_part(true)); }
BENCHMARK(BM_TessellateShared)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The blurred shadows, which the peer cannot draw.
void BM_TessellateShadows(benchmark::State& state) { tessellate_frames(state, frame_part(false)); }
BENCHMARK(BM_TessellateShadows)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ImGuiShared(benchmark::State& state) {
    const float ppp = static_cast<float>(state.range(0));
    const auto shapes = frame_part(true);
    ImGuiDrawPeer peer(ppp);
    peer.draw(shapes);
    for (auto _ : state) benchmark::DoNotOptimize(peer.draw(shapes).VtxBuffer.Data);
    state.counters["shapes_per_ms"] = benchmark::Counter(static_cast<double>(state.iterations() * shapes.size()) * 1e-3,
                                                         benchmark::Counter::kIsRate);
    state.counters["vertices_per_shape"] = static_cast<double>(peer.draw(shapes).VtxBuffer.Size) / shapes.size();

    // The ratio, both timed here in CPU time over the same frames (outside the measured loop): runs of ten
    // frames in turn, so each side works frame after frame on its own buffers, as a program would.
    using veltrane::bench::thread_cpu_seconds;
    constexpr int kRuns = 6;
    constexpr int kFramesPerRun = 10;
    std::vector<ClippedPrimitive> primitives = tessellate_shapes(shapes, ppp);
    double ours = 0.0, imgui = 0.0;
    for (int run = 0; run < kRuns; ++run) {
        double start = thread_cpu_seconds();
        for (int frame = 0; frame < kFramesPerRun; ++frame) {
            primitives = tessellate_shapes(shapes, ppp, std::move(primitives));
            benchmark::DoNotOptimize(primitives.data());
        }
        ours += thread_cpu_seconds() - start;
        start = thread_cpu_seconds();
        for (int frame = 0; frame < kFramesPerRun; ++frame) benchmark::DoNotOptimize(peer.draw(shapes).VtxBuffer.Data);
        imgui += thread_cpu_seconds() - start;
    }
    state.counters["imgui_vs_ours"] = imgui / ours;
    state.counters["our_vertices_per_shape"] = static_cast<double>(vertex_count(primitives)) / shapes.size();
}
BENCHMARK(BM_ImGuiShared)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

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
