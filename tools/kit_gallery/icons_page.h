#pragma once
// The gallery's icon pages. "icons" and "icons-2" show every id (0–114 and 115–229) at 16, 24 and 32 points
// with its id and name, the cells of icons whose geometry was given tinted. "icons-designs" and
// "icons-designs-2" show the same ids at 64 points over the faint 20-unit grid, as the designer sees them.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_icons_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_icons_page_2(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_icon_designs_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_icon_designs_page_2(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
