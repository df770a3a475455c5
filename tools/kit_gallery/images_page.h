#pragma once
// The gallery's images page: the product mark at several sizes and stretched, the orbit band in two shapes,
// the eight ink cells and the four sleeves, all drawn from the program's embedded artwork.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_images_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
