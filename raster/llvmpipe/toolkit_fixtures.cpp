#include "raster/llvmpipe/toolkit_fixtures.h"

#include <string>

#include "toolkit/paint/tessellator.h"
#include "toolkit/testing/harness.h"
#include "toolkit/testing/seeded_shapes.h"
#include "toolkit/textures/texture_manager.h"
#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::raster::llvmpipe {
namespace {

std::string sized_name(const char* name, std::uint32_t width, std::uint32_t height) {
    return std::string(name) + "_" + std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

ComparisonFrame gallery_shapes_frame(std::uint32_t width, std::uint32_t height) {
    toolkit::testing::Harness harness;
    harness.base_input().screen_rect = {{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
    const tools::GalleryResources resources = tools::make_gallery_resources(harness.context());
    tools::GalleryPage shapes = nullptr;
    for (const tools::GalleryPageEntry& page : tools::gallery_pages()) {
        if (page.name == "shapes") shapes = page.draw;
    }
    toolkit::testing::FrameResult frame = harness.run([&](toolkit::Context& ctx) {
        if (shapes) shapes(ctx, ctx.layer_painter(toolkit::LayerId::background()), resources);
    });
    return {sized_name("gallery_shapes", width, height), width, height, std::move(frame.primitives),
            std::move(frame.textures_delta)};
}

ComparisonFrame seeded_interface_frame(std::uint32_t width, std::uint32_t height) {
    const auto shapes =
        toolkit::testing::seeded_interface_shapes({static_cast<float>(width), static_cast<float>(height)});
    return {sized_name("seeded_interface", width, height), width, height, toolkit::tessellate_shapes(shapes, 1.0f),
            toolkit::TextureManager().take_delta()};
}

}  // namespace veltrane::raster::llvmpipe
