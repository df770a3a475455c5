#pragma once
// The gallery pages of the start screen: its body with no, one and three action cards over three recent
// projects side by side, and the program's own start screen as it opens.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_start_screen_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& resources);
void draw_start_screen_sheet_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& resources);

}  // namespace veltrane::tools
