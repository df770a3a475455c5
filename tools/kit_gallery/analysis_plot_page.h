#pragma once
// The gallery's analysis plot page: the Overview spectrum plot of a playing demo clip drawn with the
// analysis painters (grid, depth waterfall, original line, processed fill, tone curve).

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_analysis_plot_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
