/*
 * Puts a GlRenderer behind the presenter interface for one SDL window: painting and reading back
 * go to the renderer, the drawable size and the buffer swap to SDL. The factory makes the renderer
 * first and moves it into the presenter.
 */
#include "toolkit/shell/gl_presenter.h"

#include <SDL2/SDL.h>

#include "toolkit/shell/gl_renderer.h"
#include "toolkit/shell/renderer_choice.h"

namespace veltrane::toolkit::shell {
namespace {

class GlPresenter final : public FramePresenter {
public:
    // Asks for the renderer's name once, while the context is current; the answer only decides
    // show_waits_for_display.
    GlPresenter(SDL_Window* window, GlRenderer renderer)
        : window_(window), renderer_(std::move(renderer)), software_(is_software_gl(GlRenderer::renderer_name())) {}

    void drawable_size(int& width, int& height) const override { SDL_GL_GetDrawableSize(window_, &width, &height); }
    bool keeps_last_frame() const override { return false; }
    void draw(uint32_t width, uint32_t height, float pixels_per_point, Color32 clear,
              const std::vector<ClippedPrimitive>& primitives, const TexturesDelta& delta) override {
        renderer_.paint(width, height, pixels_per_point, clear, primitives, delta);
    }
    std::vector<Color32> read_pixels(uint32_t width, uint32_t height) override {
        return GlRenderer::read_pixels(width, height);
    }
    void show() override { SDL_GL_SwapWindow(window_); }
    // Mesa's software drivers draw the frame in the swap.
    bool show_waits_for_display() const override { return !software_; }

private:
    // Not owned: nothing here destroys the window, so it must outlive the presenter.
    SDL_Window* window_;
    GlRenderer renderer_;
    bool software_;
};

}  // namespace

std::unique_ptr<FramePresenter> new_gl_presenter(SDL_Window* window, std::string& error) {
    auto renderer = GlRenderer::create(error);
    // create has already filled in the error.
    if (!renderer) return nullptr;
    return std::make_unique<GlPresenter>(window, std::move(*renderer));
}

}  // namespace veltrane::toolkit::shell
