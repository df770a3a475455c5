#pragma once
// The gallery's studio-page page: the whole studio page as the plug-in editor shows it, over the silent
// default view with `hosted` set: the title band alone on top carrying the toolbar, no transport band, no
// window edges, the status band at the foot and the central panes between.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_hosted_studio_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
