#pragma once
// The gallery page of the dialogs' ornaments: icon tiles, tag pills, dividers, the copy button and fitted
// texts.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_ornaments_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& resources);

}  // namespace veltrane::tools
