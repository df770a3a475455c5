#pragma once
// The gallery's panes page: the studio's three split panes around segmented controls, settings rows and
// status lines of every kind, with the status bar along the bottom.
#include "tools/kit_gallery/gallery_pages.h"
namespace veltrane::tools {
void draw_panes_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
}  // namespace veltrane::tools
