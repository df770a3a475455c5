#pragma once
// The gallery's icon pages. "icons" and "icons-2" show every id (0–114 and 115–229) at 16, 24 and 32 points
// with its id and name: cells of icons whose geometry is given are tinted, ids still to design are dashed
// empty cells. "icons-designs" shows every icon drawn so far at 64 points over the faint 20-unit grid.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_icons_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_icons_page_2(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_icon_designs_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
