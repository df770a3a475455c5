#pragma once
// The gallery's update dialog page: the 420-point kit modal holding the update content of each state one
// below the other (checking, up to date, available, downloading at 35 %, installing) and the automatic
// check switch.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_update_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
