#pragma once
// The gallery's update window page: the "Software Update" window in each of its ten statuses, each as a
// 420-point card with the window's header, body and footer, in the page's language.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_update_dialog_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
