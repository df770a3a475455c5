#include "tools/kit_gallery/gallery_pages.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace veltrane::tools
