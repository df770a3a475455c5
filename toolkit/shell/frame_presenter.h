#pragma once
// What draws the program's tessellated frames into its window and shows them. The loop owns one: the
// OpenGL presenter of this library, or one the program hands in that draws on the CPU.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/color.h"
#include "toolkit/paint/mesh.h"
#include "toolkit/textures/texture_delta.h"

struct SDL_Window;

namespace veltrane::toolkit::shell {

class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    // The window's drawable size in physical pixels.
    virtual void drawable_size(int& width, int& height) const = 0;
    // True when the presenter keeps the last frame and draws only what changed: every frame must then begin
    // with an opaque layer over the whole window, as the clear colour is not painted for it.
    virtual bool keeps_last_frame() const = 0;
    // Draws the frame of `width` × `height` pixels, not yet shown. The delta is applied before, its frees after.
    virtual void draw(uint32_t width, uint32_t height, float pixels_per_point, Color32 clear,
                      const std::vector<ClippedPrimitive>& primitives, const TexturesDelta& delta) = 0;
    // The drawn frame's pixels, top row first, R, G, B, A; before `show`.
    virtual std::vector<Color32> read_pixels(uint32_t width, uint32_t height) = 0;
    // Shows the drawn frame in the window.
    virtual void show() = 0;
    // The shortest time between frames: one that does not wait for the display's refresh paces the loop.
    virtual std::chrono::nanoseconds frame_interval() const { return std::chrono::nanoseconds{0}; }
    // The window lost what it showed (it was uncovered): the next `show` shows the whole frame.
    virtual void window_exposed() {}
    // Whether `show` waits for the display's refresh (a graphics processor's buffer swap) rather than works:
    // the loop then counts it in no frame's cost.
    virtual bool show_waits_for_display() const { return false; }
};

// Makes a presenter that draws on the CPU into a window made without OpenGL; none, with `error` set, when it
// cannot.
using CpuPresenterFactory = std::function<std::unique_ptr<FramePresenter>(SDL_Window* window, std::string& error)>;

}  // namespace veltrane::toolkit::shell
