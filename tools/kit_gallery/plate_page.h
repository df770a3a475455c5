#pragma once
// Gallery pages of the stage plate: every page's plate with gain reductions of 0, 6 and 12 dB, narrow
// meter windows, and the overview's tape transport at several play positions and on live input.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_plate_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_plate_meters_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_plate_windows_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
