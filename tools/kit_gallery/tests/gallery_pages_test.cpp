/*
 * Draws gallery pages through the test harness and checks the shapes that come out. One test draws
 * a single frame of each page in both themes; the other steps through frames as a screenshot does
 * and measures the dialog card in the last one. In both, the resources and the page's set-up come
 * before the first frame, and the theme is applied inside the frame, just before the page draws.
 */
#include "tools/kit_gallery/gallery_pages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/testing/harness.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

size_t shape_count(const toolkit::testing::FrameResult& frame) {
    size_t count = 0;
    for (const auto& layer : frame.shapes) count += layer.shapes.size();
    return count;
}

TEST(GalleryPages, EveryPageDrawsInBothThemesThroughTheHarness) {
    ASSERT_FALSE(gallery_pages().empty());
    for (const GalleryPageEntry& page : gallery_pages()) {
        for (const bool dark : {true, false}) {
            // A new harness for each page and theme, so memory and fonts changed by one case
            // cannot affect the next.
            toolkit::testing::Harness harness;
            const GalleryResources resources = make_gallery_resources(harness.context());
            set_up_gallery_page(harness.context(), page);
            const auto frame = harness.run([&](toolkit::Context& ctx) {
                theme_gallery_frame(ctx, page, dark);
                page.draw(ctx, ctx.layer_painter(toolkit::LayerId::background()), resources);
            });
            EXPECT_GT(shape_count(frame), 10u) << page.name << (dark ? " dark" : " light");
            EXPECT_FALSE(frame.primitives.empty()) << page.name;
            EXPECT_EQ(harness.context().theme(), dark ? toolkit::Theme::Dark : toolkit::Theme::Light) << page.name;
            if (page.kit) {
                EXPECT_EQ(ui_kit::theme_for_ctx(harness.context()), dark ? ui_kit::dark_theme() : ui_kit::light_theme())
                    << page.name;
            }
        }
    }
}

// The frame a screenshot of the page takes on a fast display: frames 5 ms apart, shot as the shell does by
// the page's timing.
toolkit::testing::FrameResult screenshot_frame(const GalleryPageEntry& page, bool dark) {
    toolkit::testing::Harness harness;
    harness.base_input().screen_rect = {{0, 0}, page.window_size};
    const GalleryResources resources = make_gallery_resources(harness.context());
    set_up_gallery_page(harness.context(), page);
    const ScreenshotTiming timing = screenshot_timing(page);
    // The start is read from the harness's clock, so the timeout below counts simulated time and
    // not how long the test takes.
    const double start = harness.time();
    for (int index = 1;; ++index) {
        auto frame = harness.run([&](toolkit::Context& ctx) {
            theme_gallery_frame(ctx, page, dark);
            page.draw(ctx, ctx.layer_painter(toolkit::LayerId::background()), resources);
        });
        // Added to the harness's own step of kFrameStep this makes 5 ms a frame; the argument is
        // negative when that step is longer.
        harness.advance(0.005 - toolkit::testing::Harness::kFrameStep);
        // Counting starts at 1, so a last_frame of 3 returns the third frame. A frame that asks
        // for no repaint also ends the loop, but not the first one, which may come before an
        // animation has begun.
        if (index >= timing.last_frame || harness.time() - start >= timing.timeout ||
            (index > 1 && frame.repaint_delay == toolkit::kNoRepaint)) {
            return frame;
        }
    }
}

// The settled dialog pages show an opaque card whose body is clipped above the footer: taken in the
// entrance, the page beneath showed through and the body's rows ran on to the footer.
TEST(GalleryPages, DialogPagesAreShotSettledWithAnOpaqueCardAndAClippedBody) {
    for (const GalleryPageEntry& page : gallery_pages()) {
        // Pages are picked by name and others are skipped silently, so renaming either page means
        // changing this line too.
        if (page.name != "modal" && page.name != "dialog-sheet") continue;
        for (const bool dark : {true, false}) {
            SCOPED_TRACE(std::string(page.name) + (dark ? " dark" : " light"));
            const auto frame = screenshot_frame(page, dark);
            // The rectangle starts inside out, so the first band replaces all four edges. With no
            // band found its width stays negative and the width assertion below stops the test.
            toolkit::Rect card_rect{{1e9f, 1e9f}, {-1e9f, -1e9f}};
            float header_bottom = 1e9f, footer_top = 0.0f;
            std::vector<toolkit::ClippedShape> card;
            for (const auto& layer : frame.shapes) {
                if (layer.layer == toolkit::LayerId::background()) continue;
                for (const auto& clipped : layer.shapes) {
                    card.push_back(clipped);
                    const auto* rect = std::get_if<toolkit::RectShape>(&clipped.shape);
                    // The card's bands span its width; the screen-wide scrim does not.
                    if (rect && rect->fill.a > 0 && rect->rect.width() < page.window_size.x) {
                        EXPECT_EQ(rect->fill.a, 255) << "a card band is see-through";
                        card_rect = toolkit::Rect{{std::min(card_rect.min.x, rect->rect.min.x), std::min(card_rect.min.y, rect->rect.min.y)},
                                                  {std::max(card_rect.max.x, rect->rect.max.x), std::max(card_rect.max.y, rect->rect.max.y)}};
                        // The header ends at the highest bottom edge and the footer starts at the
                        // lowest top edge. Bands at 100–150, 150–400 and 400–450 give 150 and 400.
                        header_bottom = std::min(header_bottom, rect->rect.max.y);
                        footer_top = std::max(footer_top, rect->rect.min.y);
                    }
                }
            }
            ASSERT_GT(card_rect.width(), 400.0f);
            int body_texts = 0;
            // A second pass, because the header and footer edges are known only once every band
            // has been seen.
            for (const auto& clipped : card) {
                const auto* text = std::get_if<toolkit::TextShape>(&clipped.shape);
                // The body's rows: in the card, between the header band and the footer band.
                if (!text || text->pos.x < card_rect.min.x || text->pos.x > card_rect.max.x ||
                    text->pos.y < header_bottom || text->pos.y >= footer_top) {
                    continue;
                }
                ++body_texts;
                // The clip is checked rather than the text's position: a row may start above the
                // footer and still reach into it unless its clip ends there.
                EXPECT_LE(clipped.clip_rect.max.y, footer_top) << "a body row runs into the footer";
                EXPECT_EQ(text->opacity, 1.0f);
            }
            EXPECT_GT(body_texts, 10);
        }
    }
}

}  // namespace
}  // namespace veltrane::tools
