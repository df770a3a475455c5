// A loadable module that links the rasteriser on its own, as the plug-in does. The thread-pool test loads
// it with dlopen, has it render a frame and unloads it, to show that no worker outlives the module.

#include <cstdint>
#include <filesystem>
#include <span>

#include "raster/renderer/frame_pipeline.h"
#include "raster/renderer/raster_thread_pool.h"
#include "raster/renderer/tests/frame_fixture.h"

namespace {

std::size_t process_threads() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

}  // namespace

// Renders the test fixture at width × height on `threads` threads into `pixels` (width × height of them),
// then drops the renderer. Returns the process's thread count while the renderer was alive.
extern "C" __attribute__((visibility("default"))) std::size_t raster_module_render(std::uint32_t* pixels,
                                                                                 std::uint64_t width,
                                                                                 std::uint64_t height,
                                                                                 std::size_t threads) {
    using namespace veltrane::raster;
    set_raster_thread_count(threads);
    RasterRenderer renderer = new_raster_renderer(false);
    SurfaceBuffer target = new_surface_buffer(std::span<Pixel>(pixels, width * height), width, height);
    raster_render_frame(renderer, target,
                        testing::fixture_frame(static_cast<float>(width), static_cast<float>(height)),
                        testing::fixture_textures(), 1.0f);
    return process_threads();
}
