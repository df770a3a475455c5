#pragma once
// The gallery's report-centre page: the scene strip at three widths and blends, the Mix Assist progress in
// three states, the assist strip wide and narrow, and the comparison panel regular and compact with both
// notices, over fixture views.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_report_centre_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
