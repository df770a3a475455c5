/*
 * Runs whole frames through the harness and looks at the texture updates they produce. A new atlas
 * must arrive as one update without a position, and glyphs added later as updates with one. The
 * draw helper builds the callback for a frame and can hand its galley back, so two frames can be
 * compared.
 */
#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"

namespace veltrane::toolkit {
namespace {

constexpr Color32 kFontsWhite = Color32::from_premultiplied(255, 255, 255, 255);

// Lays the text out and tessellates it inside a frame, as a widget would.
std::function<void(Context&)> draw(std::string text, std::shared_ptr<const Galley>* galley = nullptr) {
    // The closure owns its text but only points at `galley`, so the caller's pointer must outlive
    // the run.
    return [text = std::move(text), galley](Context& ctx) {
        auto laid_out = ctx.fonts().layout(LayoutJob::simple(text, {14.0f, proportional_family()}, kFontsWhite),
                                           ctx.pixels_per_point());
        Mesh mesh;
        ctx.fonts().add_text_mesh(*laid_out, {0.0f, 0.0f}, mesh);
        if (galley) *galley = laid_out;
    };
}

TEST(ContextFonts, FirstFrameSendsTheAtlasWholeLaterGlyphsGoAsPartialUpdates) {
    testing::Harness harness;
    // Holding `first` keeps its galley alive, so equal pointers cannot come from a reused address.
    std::shared_ptr<const Galley> first, again;
    const auto frame1 = harness.run({}, draw("Hello", &first));
    ASSERT_EQ(frame1.textures_delta.set.size(), 1u);
    EXPECT_FALSE(frame1.textures_delta.set[0].position.has_value());
    EXPECT_EQ(frame1.textures_delta.set[0].id, kFontTexture);

    const auto frame2 = harness.run({}, draw("Hello", &again));
    EXPECT_EQ(first, again);  // the layout was cached while used
    EXPECT_TRUE(frame2.textures_delta.empty());

    // "World" brings W, r and d, which "Hello" did not draw, so there is something to send.
    const auto frame3 = harness.run({}, draw("World"));
    ASSERT_FALSE(frame3.textures_delta.set.empty());
    for (const auto& update : frame3.textures_delta.set) EXPECT_TRUE(update.position.has_value());
}

TEST(ContextFonts, ReplacedFontsSendANewAtlasWhole) {
    testing::Harness harness;
    harness.run({}, draw("Hello"));
    // The text stays the same, so the full update comes from the replaced fonts and not from new
    // glyphs.
    const auto frame = harness.run({}, [](Context& ctx) {
        ctx.set_fonts(default_font_definitions());
        draw("Hello")(ctx);
    });
    ASSERT_EQ(frame.textures_delta.set.size(), 1u);
    EXPECT_FALSE(frame.textures_delta.set[0].position.has_value());
}

}  // namespace
}  // namespace veltrane::toolkit
