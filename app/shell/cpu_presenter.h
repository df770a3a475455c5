#pragma once
// The program window's presenter for machines whose OpenGL is software or missing: the plug-in editor's CPU
// rasteriser draws each frame on at most two threads, and only the parts of tiles that changed are copied
// into the window's SDL surface and shown. No OpenGL is used.

#include <SDL2/SDL.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "raster/input/toolkit_handover.h"
#include "raster/renderer/raster_renderer.h"
#include "toolkit/shell/frame_presenter.h"

namespace veltrane {

// Threads the window's rasteriser draws on, the loop's own included.
inline constexpr std::size_t kWindowRasterThreads = 2;

class CpuPresenter final : public toolkit::shell::FramePresenter {
public:
    // Draws in the byte order of the window's surface where it is 32-bit RGB, so pixels are copied as they are.
    explicit CpuPresenter(SDL_Window* window);

    void drawable_size(int& width, int& height) const override;
    bool keeps_last_frame() const override { return true; }
    void draw(uint32_t width, uint32_t height, float pixels_per_point, toolkit::Color32 clear,
              const std::vector<toolkit::ClippedPrimitive>& primitives,
              const toolkit::TexturesDelta& delta) override;
    std::vector<toolkit::Color32> read_pixels(uint32_t width, uint32_t height) override;
    void show() override;
    void window_exposed() override { show_whole_ = true; }
    // Sixty frames a second, as the display shows them.
    std::chrono::nanoseconds frame_interval() const override { return std::chrono::nanoseconds{16'666'667}; }

    // The frame last drawn, in the renderer's byte order: B, G, R, A when it swaps red and blue.
    const raster::SurfaceBuffer& frame() const { return renderer_.canvas; }
    bool swaps_red_blue() const { return renderer_.swap_red_blue; }
    // The rectangles of the window the last `show` updated.
    const std::vector<SDL_Rect>& shown_rects() const { return shown_; }

private:
    void copy_to_surface(SDL_Surface& surface, const SDL_Rect& rect) const;

    SDL_Window* window_;
    raster::RasterRenderer renderer_;
    raster::PrimitiveHandover handover_;
    std::vector<raster::PixelArea> changed_;  // since the last show
    std::vector<SDL_Rect> shown_;
    bool show_whole_ = true;
    SDL_Surface* last_surface_ = nullptr;
};

// The presenter for the program's window options: it cannot fail once the window exists.
std::unique_ptr<toolkit::shell::FramePresenter> new_cpu_presenter(SDL_Window* window, std::string& error);

}  // namespace veltrane
