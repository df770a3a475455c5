// The window's CPU presenter, on SDL's dummy video driver (no display): what it shows in the window's surface
// is, byte for byte, the frame the rasteriser draws of the same meshes, and a small change shows only the
// tiles it touches.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/shell/cpu_presenter.h"
#include "base/test_support/scoped_environment.h"
#include "raster/input/toolkit_handover.h"
#include "raster/renderer/frame_pipeline.h"
#include "toolkit/paint/background.h"
#include "toolkit/paint/tessellator.h"
#include "toolkit/testing/harness.h"
#include "toolkit/testing/seeded_shapes.h"

namespace veltrane {
namespace {

constexpr int kPresenterWidth = 640;
constexpr int kPresenterHeight = 400;
constexpr toolkit::Color32 kPresenterClear = toolkit::Color32::from_rgb(12, 12, 12);

// A frame as the loop hands it over: the opaque ground, the seeded shapes, and a marker rectangle at `marker`.
std::vector<toolkit::ClippedPrimitive> presenter_frame(toolkit::Vec2 marker) {
    const toolkit::Vec2 size{float(kPresenterWidth), float(kPresenterHeight)};
    std::vector<toolkit::LayerShapes> layers{toolkit::opaque_background(size, kPresenterClear)};
    toolkit::LayerShapes middle{toolkit::LayerId::background(), toolkit::testing::seeded_interface_shapes(size)};
    toolkit::RectShape rect;
    rect.rect = toolkit::Rect::from_min_size(marker, {20.0f, 12.0f});
    rect.fill = toolkit::Color32::from_rgb(250, 180, 40);
    middle.shapes.push_back({toolkit::Rect{{0, 0}, size}, rect});
    layers.push_back(std::move(middle));
    return toolkit::tessellate_layers(layers, 1.0f);
}

// The window surface's pixels in the rasteriser's byte order.
std::vector<raster::Pixel> surface_pixels(SDL_Window* window, bool bgra) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    std::vector<raster::Pixel> pixels(std::size_t(kPresenterWidth) * kPresenterHeight);
    SDL_ConvertPixels(kPresenterWidth, kPresenterHeight, surface->format->format, surface->pixels, surface->pitch,
                      bgra ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888, pixels.data(), kPresenterWidth * 4);
    for (raster::Pixel& p : pixels) p |= 0xff000000u;  // the surface keeps no alpha; every frame is opaque
    return pixels;
}

class CpuPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL offers its dummy driver only to a process that names it in the environment.
        const test::ScopedEnvironment driver("SDL_VIDEODRIVER", "dummy");
        ASSERT_EQ(SDL_VideoInit("dummy"), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("presenter", 0, 0, kPresenterWidth, kPresenterHeight, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (window_) SDL_DestroyWindow(window_);
        SDL_VideoQuit();
    }
    SDL_Window* window_ = nullptr;
};

TEST_F(CpuPresenterTest, ShowsTheRasterisersFrameByteForByteAndOnlyTheTilesThatChanged) {
    CpuPresenter presenter(window_);
    // The reference: a renderer of its own, drawing the same frames onto a zeroed target of its own.
    raster::RasterRenderer reference = raster::new_raster_renderer(presenter.swaps_red_blue());
    std::vector<raster::Pixel> expected(std::size_t(kPresenterWidth) * kPresenterHeight);
    raster::SurfaceBuffer target = raster::new_surface_buffer(expected, kPresenterWidth, kPresenterHeight);
    // The font atlas, whose white texel every solid shape samples, comes with a context's first frame.
    toolkit::testing::Harness harness;
    const toolkit::TexturesDelta atlas = harness.run_idle().textures_delta;

    const toolkit::Vec2 markers[] = {{100.0f, 100.0f}, {300.0f, 200.0f}};
    for (std::size_t i = 0; i < std::size(markers); ++i) {
        SCOPED_TRACE(i == 0 ? "first frame" : "the marker moved");
        const toolkit::TexturesDelta delta = i == 0 ? atlas : toolkit::TexturesDelta{};
        const std::vector<toolkit::ClippedPrimitive> frame = presenter_frame(markers[i]);
        presenter.draw(kPresenterWidth, kPresenterHeight, 1.0f, kPresenterClear, frame, delta);
        presenter.show();
        raster::raster_render_frame(reference, target, raster::raster_primitives(frame), raster::raster_delta(delta),
                                    1.0f);

        const auto drawn = presenter.frame().pixels();
        ASSERT_EQ(drawn.size(), expected.size());
        EXPECT_EQ(std::memcmp(drawn.data(), expected.data(), expected.size() * sizeof(raster::Pixel)), 0);
        EXPECT_EQ(surface_pixels(window_, presenter.swaps_red_blue()), expected);

        std::size_t shown = 0;
        for (const SDL_Rect& r : presenter.shown_rects()) shown += std::size_t(r.w) * r.h;
        if (i == 0) {
            EXPECT_EQ(shown, expected.size()) << "the first frame shows the whole window";
        } else {
            EXPECT_GT(shown, 0u);
            EXPECT_LE(shown, 4u * 64 * 64) << "a moved marker shows the few tiles around its two places";
        }
    }
    // A frame with nothing new shows nothing; an uncovered window shows all of it again.
    const std::vector<toolkit::ClippedPrimitive> same = presenter_frame(markers[1]);
    presenter.draw(kPresenterWidth, kPresenterHeight, 1.0f, kPresenterClear, same, {});
    presenter.show();
    EXPECT_TRUE(presenter.shown_rects().empty());
    presenter.window_exposed();
    presenter.draw(kPresenterWidth, kPresenterHeight, 1.0f, kPresenterClear, same, {});
    presenter.show();
    ASSERT_EQ(presenter.shown_rects().size(), 1u);
    EXPECT_EQ(presenter.shown_rects()[0].w * presenter.shown_rects()[0].h, kPresenterWidth * kPresenterHeight);
}

TEST_F(CpuPresenterTest, ReadsPixelsBackAsRgba) {
    CpuPresenter presenter(window_);
    toolkit::testing::Harness harness;
    const toolkit::TexturesDelta atlas = harness.run_idle().textures_delta;
    presenter.draw(kPresenterWidth, kPresenterHeight, 1.0f, kPresenterClear, presenter_frame({0.0f, 0.0f}), atlas);
    const std::vector<toolkit::Color32> pixels = presenter.read_pixels(kPresenterWidth, kPresenterHeight);
    EXPECT_EQ(pixels[5 * kPresenterWidth + 5], toolkit::Color32::from_rgb(250, 180, 40)) << "inside the marker";
    const auto drawn = presenter.frame().pixels();
    for (std::size_t i = 0; i < drawn.size(); i += 997) {
        const raster::Pixel p = presenter.swaps_red_blue() ? raster::swap_red_blue_bytes(drawn[i]) : drawn[i];
        const raster::Rgba8 b = raster::pixel_bytes(p);
        ASSERT_EQ(pixels[i], (toolkit::Color32{b[0], b[1], b[2], b[3]})) << "pixel " << i;
    }
}

}  // namespace
}  // namespace veltrane
