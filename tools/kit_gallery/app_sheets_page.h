#pragma once
// The gallery page of the program's own sheets (export, export choice, save choice, settings) as their
// cards hold them, and the title brand at three widths with and without the "barlow" family.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_app_sheets_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& resources);

}  // namespace veltrane::tools
