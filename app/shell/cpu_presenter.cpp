/*
 * Rasterises each frame on the CPU into a canvas the renderer keeps, then copies the changed parts
 * to the window's SDL surface. A draw appends the areas it changed to a list, and the next show
 * consumes that list, so several draws before one show lose nothing. A new surface or an exposed
 * window replaces the list with the whole canvas. The canvas's byte order is fixed at
 * construction, and both the copy to the surface and the reading back of pixels depend on it.
 */
#include "app/shell/cpu_presenter.h"

#include <algorithm>
#include <cstring>

#include "raster/renderer/frame_pipeline.h"
#include "raster/renderer/raster_thread_pool.h"
#include "raster/surface/changed_areas.h"

namespace veltrane {
namespace {

// Whether the window's surface holds 32-bit pixels with blue in byte 0, as X11's usual 24-bit visual does.
bool surface_is_bgrx(Uint32 format) { return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888; }
// The counterpart with red in byte 0. The two formats of each pair differ only in whether the
// fourth byte is alpha or unused, so either can be copied unchanged.
bool surface_is_rgbx(Uint32 format) { return format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888; }

// An area's x1 and y1 lie one past its last pixel: x0 = 10 and x1 = 14 give a width of 4.
SDL_Rect sdl_rect(const raster::PixelArea& area) {
    return {int(area.x0), int(area.y0), int(area.x1 - area.x0), int(area.y1 - area.y0)};
}

// Runs from the constructor's initialiser list, so the hint and the thread count are in place
// before the renderer exists and before `show` first asks for the surface.
raster::RasterRenderer window_renderer(SDL_Window* window) {
    // SDL would otherwise put the window's surface on a texture of an OpenGL renderer (the very software
    // OpenGL this presenter avoids) and make the window again for it; X11's shared-memory images are wanted.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    raster::set_raster_thread_count(kWindowRasterThreads);
    return raster::new_raster_renderer(surface_is_bgrx(SDL_GetWindowPixelFormat(window)));
}

}  // namespace

CpuPresenter::CpuPresenter(SDL_Window* window) : window_(window), renderer_(window_renderer(window)) {}

void CpuPresenter::drawable_size(int& width, int& height) const {
    SDL_GetWindowSizeInPixels(window_, &width, &height);
}

void CpuPresenter::draw(uint32_t width, uint32_t height, float pixels_per_point, toolkit::Color32,
                        const std::vector<toolkit::ClippedPrimitive>& primitives, const toolkit::TexturesDelta& delta) {
    // A side of zero is raised to 1, so the canvas has at least one pixel.
    raster::rasterize_primitives(renderer_, std::max(width, 1u), std::max(height, 1u), handover_.convert(primitives),
                                 raster::raster_delta(delta), pixels_per_point);
    raster::append_changed_areas(renderer_.tiles, changed_);
}

std::vector<toolkit::Color32> CpuPresenter::read_pixels(uint32_t width, uint32_t height) {
    std::vector<toolkit::Color32> pixels(std::size_t{width} * height);
    const raster::SurfaceBuffer& canvas = renderer_.canvas;
    // A size other than the canvas's returns default pixels of the requested count; nothing is
    // cropped or scaled.
    if (canvas.width() != width || canvas.height() != height) return pixels;
    std::ranges::transform(canvas.pixels(), pixels.begin(), [&](raster::Pixel p) {
        const raster::Rgba8 b = raster::pixel_bytes(renderer_.swap_red_blue ? raster::swap_red_blue_bytes(p) : p);
        return toolkit::Color32{b[0], b[1], b[2], b[3]};
    });
    return pixels;
}

// Checks no bounds: `rect` must lie inside both the surface and the canvas, which the clipping in
// `show` ensures. A negative x would wrap to a huge column.
void CpuPresenter::copy_to_surface(SDL_Surface& surface, const SDL_Rect& rect) const {
    const raster::SurfaceBuffer& canvas = renderer_.canvas;
    const std::uint64_t x0 = std::uint64_t(rect.x);
    const std::uint64_t x1 = x0 + std::uint64_t(rect.w);
    const Uint32 format = surface.format->format;
    const bool same_bytes = renderer_.swap_red_blue ? surface_is_bgrx(format) : surface_is_rgbx(format);
    auto* surface_bytes = static_cast<std::uint8_t*>(surface.pixels);
    const int bytes_per_pixel = surface.format->BytesPerPixel;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const std::span<const raster::Pixel> row = canvas.row(std::uint64_t(y), x0, x1);
        // The pitch is in bytes and may exceed the width's own bytes. With a pitch of 4096 and 4
        // bytes per pixel, x = 10, y = 2 starts at byte 8192 + 40 = 8232.
        std::uint8_t* out = surface_bytes + std::ptrdiff_t(y) * surface.pitch + std::ptrdiff_t(rect.x) * bytes_per_pixel;
        if (same_bytes) {
            std::memcpy(out, row.data(), row.size_bytes());
        } else {
            const Uint32 source = renderer_.swap_red_blue ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888;
            SDL_ConvertPixels(rect.w, 1, source, row.data(), int(row.size_bytes()), format, out, surface.pitch);
        }
    }
}

void CpuPresenter::show() {
    // Asked for on each show because SDL owns the surface and replaces it when the window is
    // resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    const raster::SurfaceBuffer& canvas = renderer_.canvas;
    if (surface == nullptr || canvas.pixel_count() == 0) return;
    // A new surface (the window was resized) holds nothing of the frames before.
    if (surface != last_surface_ || show_whole_) {
        changed_.assign(1, raster::PixelArea{0, 0, canvas.width(), canvas.height()});
        last_surface_ = surface;
        show_whole_ = false;
    }
    // Until a draw follows a resize, canvas and surface can differ: a canvas of 800x600 on a
    // surface of 1024x500 limits the copy to 800x500.
    const SDL_Rect bounds{0, 0, std::min(surface->w, int(canvas.width())), std::min(surface->h, int(canvas.height()))};
    shown_.clear();
    for (const raster::PixelArea& area : changed_) {
        const SDL_Rect rect = sdl_rect(area);
        SDL_Rect clipped;
        if (SDL_IntersectRect(&rect, &bounds, &clipped)) shown_.push_back(clipped);
    }
    changed_.clear();
    if (shown_.empty()) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    for (const SDL_Rect& rect : shown_) copy_to_surface(*surface, rect);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurfaceRects(window_, shown_.data(), int(shown_.size()));
}

std::unique_ptr<toolkit::shell::FramePresenter> new_cpu_presenter(SDL_Window* window, std::string&) {
    return std::make_unique<CpuPresenter>(window);
}

}  // namespace veltrane
