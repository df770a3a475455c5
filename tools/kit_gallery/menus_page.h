#pragma once
// The gallery's menus page: the fake title bar with File and its "Recent projects" submenu opened by
// scripted input, a focused heading's ring, and menu bodies of rows in their states.
#include "tools/kit_gallery/gallery_pages.h"
namespace veltrane::tools {
void draw_menus_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
}  // namespace veltrane::tools
