// Coverage of tessellated shapes as llvmpipe draws them, against analytic areas.

#include <numbers>

#include "toolkit/paint/tessellator.h"
#include "toolkit/shell/tests/display_fixture.h"
#include "toolkit/textures/texture_manager.h"

namespace veltrane::toolkit::shell {
namespace {

constexpr Color32 kWhite{255, 255, 255, 255};

// Each test gets a fresh fixture and with it a fresh renderer, so `first_` starts true every time.
class DisplayGlRenderer : public test::DisplayFixture {
protected:
    // The framebuffer keeps its 512 pixels whatever the scale, so the screen in points shrinks:
    // 512 wide at 1 pixel per point, 256 at 2.
    std::vector<Color32> draw(const Shape& shape, float ppp = 1.0f) {
        const Rect screen{{0, 0}, {kSize / ppp, kSize / ppp}};
        TexturesDelta delta;
        // Shapes without an image still sample the white texel, so it must be uploaded before the
        // first draw. Later draws send an empty delta and rely on the renderer keeping the
        // texture.
        if (first_) delta = TextureManager().take_delta();  // the white font texel
        first_ = false;
        renderer_->paint(kSize, kSize, ppp, {}, tessellate_shapes({{screen, shape}}, ppp), delta);
        return GlRenderer::read_pixels(kSize, kSize);
    }
    // Covered area in square points.
    static double alpha_sum(const std::vector<Color32>& pixels, float ppp) {
        // A fully covered pixel counts 1 and a half covered edge pixel about 0.5. At 2 pixels per
        // point the 200 × 120 box fills 400 × 240 = 96000 pixels, and dividing by 4 gives 24000
        // again.
        double sum = 0.0;
        for (Color32 p : pixels) sum += p.a / 255.0;
        return sum / (ppp * ppp);
    }
    bool first_ = true;
};

TEST_F(DisplayGlRenderer, CoverageMatchesAnalyticAreas) {
    constexpr double pi = std::numbers::pi;
    const Rect box{{40, 40}, {240, 160}};  // 200 × 120, inside the framebuffer at 2 pixels per point
    // A corner of radius r loses the part of its r × r square outside the quarter circle, r² −
    // πr²/4. For 0, 10, 30 and 60 that is about 987 in all, leaving roughly 23013 of 24000.
    auto rounded = [](std::array<double, 4> r) {
        double area = 200.0 * 120.0;
        for (double x : r) area -= (4.0 - pi) / 4.0 * x * x;
        return area;
    };
    const Stroke stroke{6, kWhite};
    struct Case {
        const char* name;
        Shape shape;
        double area;
    };
    // Stroke areas are the outer rectangle minus the inner one. With width 6 the inside stroke
    // covers 24000 − 20304 = 3696, the middle one, 3 to each side, 25956 − 22116 = 3840, and the
    // outside one 27984 − 24000 = 3984. Blurring spreads the shadow but keeps its total, so the
    // box's own area is expected.
    const Case cases[] = {
        {"circle", CircleShape{{130, 130}, 80, kWhite, {}}, pi * 80 * 80},
        {"rounded rect", RectShape{box, {0, 10, 30, 60}, kWhite, {}, {}}, rounded({0, 10, 30, 60})},
        {"inside stroke", RectShape{box, {}, {}, stroke, StrokeKind::Inside}, 200.0 * 120 - 188.0 * 108},
        {"middle stroke", RectShape{box, {}, {}, stroke, StrokeKind::Middle}, 206.0 * 126 - 194.0 * 114},
        {"outside stroke", RectShape{box, {}, {}, stroke, StrokeKind::Outside}, 212.0 * 132 - 200.0 * 120},
        {"shadow", ShadowShape{box, {}, 12, kWhite}, 200.0 * 120},
    };
    for (float ppp : {1.0f, 2.0f}) {
        for (const Case& c : cases) {
            // One percent of the stroke areas is under 40, while the three kinds lie 144 apart, so
            // mixing them up fails.
            EXPECT_NEAR(alpha_sum(draw(c.shape, ppp), ppp), c.area, c.area * 0.01) << c.name << " at " << ppp;
        }
    }
}

// The edges lie on whole pixels, so even the smoothed edge must leave alpha exactly 0 outside.
TEST_F(DisplayGlRenderer, InsideStrokeLeavesNothingOutsideItsRectangle) {
    const auto pixels = draw(RectShape{{{100, 100}, {300, 220}}, CornerRadius::same(12), {}, {6, kWhite}, StrokeKind::Inside});
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const bool inside = x >= 100 && x < 300 && y >= 100 && y < 220;
            if (!inside) {
                ASSERT_EQ(pixels[y * kSize + x].a, 0) << x << "," << y;
            }
        }
    }
}

TEST_F(DisplayGlRenderer, BlendsThePremultipliedBytesAsGiven) {
    // Half-transparent red over nothing, then opaque blue under half-transparent red.
    const Rect screen{{0, 0}, {float(kSize), float(kSize)}};
    const std::vector<ClippedShape> shapes = {
        {screen, RectShape{{{0, 0}, {10, 10}}, {}, {128, 0, 0, 128}, {}, {}}},
        {screen, RectShape{{{20, 0}, {30, 10}}, {}, {0, 0, 255, 255}, {}, {}}},
        {screen, RectShape{{{20, 0}, {30, 10}}, {}, {128, 0, 0, 128}, {}, {}}},
    };
    renderer_->paint(kSize, kSize, 1.0f, {}, tessellate_shapes(shapes, 1.0f), TextureManager().take_delta());
    const auto pixels = GlRenderer::read_pixels(kSize, kSize);
    EXPECT_EQ(pixels[5 * kSize + 5], (Color32{128, 0, 0, 128}));
    // Pixel (25, 5), where red lies over blue. Red stays 128 because the colour already contains
    // its alpha; multiplying by alpha again would give about 64. Alpha is 128 + 255 × 127/255 =
    // 255.
    const Color32 mixed = pixels[5 * kSize + 25];
    EXPECT_EQ(mixed.r, 128);
    EXPECT_NEAR(mixed.b, 127, 1);  // 255 × (1 − 128/255)
    EXPECT_EQ(mixed.a, 255);
}

// The square is 100 wide but its clip only 50. Pixels (60, 10) and (10, 60) lie in the shape and
// outside the clip, one per axis; the vertical one matters because OpenGL counts scissor rows from
// the bottom.
TEST_F(DisplayGlRenderer, ScissorsEachPrimitiveToItsClip) {
    const std::vector<ClippedShape> shapes = {
        {{{0, 0}, {50, 50}}, RectShape{{{0, 0}, {100, 100}}, {}, kWhite, {}, {}}},
    };
    renderer_->paint(kSize, kSize, 1.0f, {}, tessellate_shapes(shapes, 1.0f), TextureManager().take_delta());
    const auto pixels = GlRenderer::read_pixels(kSize, kSize);
    EXPECT_EQ(pixels[10 * kSize + 10].a, 255);
    EXPECT_EQ(pixels[10 * kSize + 60].a, 0);
    EXPECT_EQ(pixels[60 * kSize + 10].a, 0);
}

}  // namespace
}  // namespace veltrane::toolkit::shell
