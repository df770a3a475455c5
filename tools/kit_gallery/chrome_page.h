#pragma once
// The gallery's chrome page: borderless windows with the kit's title band (product mark and name) and window buttons, active,
// inactive, hovered and maximized.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_chrome_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
