/*
 * Produces frames from real toolkit content: a gallery page run through the test harness, and a
 * seeded set of interface shapes sent straight to the tessellator. Both return primitives with the
 * texture changes they need, under a name that includes the size.
 */
#include "raster/llvmpipe/toolkit_fixtures.h"

#include <string>

#include "base/check.h"

#include "toolkit/paint/tessellator.h"
#include "toolkit/testing/harness.h"
#include "toolkit/testing/seeded_shapes.h"
#include "toolkit/textures/texture_manager.h"
#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::raster::llvmpipe {
namespace {

// Gives for example gallery_fonts_1180x760, so one page drawn at two sizes keeps two names.
std::string sized_name(const char* name, std::uint32_t width, std::uint32_t height) {
    return std::string(name) + "_" + std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

ComparisonFrame gallery_page_frame(std::string_view page_name, std::uint32_t width, std::uint32_t height) {
    toolkit::testing::Harness harness;
    // Set before the run, so that the page is laid out for the requested size.
    harness.base_input().screen_rect = {{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
    // Made from the same context the page is drawn with, and kept alive until the run ends, since
    // the callback refers to them.
    const tools::GalleryResources resources = tools::make_gallery_resources(harness.context());
    tools::GalleryPage draw = nullptr;
    for (const tools::GalleryPageEntry& page : tools::gallery_pages()) {
        if (page.name == page_name) draw = page.draw;
    }
    // A name that matches no page leaves the pointer null and is caught here, before the callback
    // would call it.
    VELTRANE_CHECK(draw != nullptr);
    toolkit::testing::FrameResult frame = harness.run([&](toolkit::Context& ctx) {
        draw(ctx, ctx.layer_painter(toolkit::LayerId::background()), resources);
    });
    const std::string name = "gallery_" + std::string(page_name);
    return {sized_name(name.c_str(), width, height), width, height, std::move(frame.primitives), std::move(frame.textures_delta)};
}

ComparisonFrame seeded_interface_frame(std::uint32_t width, std::uint32_t height) {
    const auto shapes =
        toolkit::testing::seeded_interface_shapes({static_cast<float>(width), static_cast<float>(height)});
    return {sized_name("seeded_interface", width, height), width, height, toolkit::tessellate_shapes(shapes, 1.0f),
            toolkit::TextureManager().take_delta()};
}

}  // namespace veltrane::raster::llvmpipe
