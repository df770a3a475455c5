#pragma once
// The gallery's plates page: the stage plate's painters: gain-reduction gauges, raised panels, the plate
// artwork windows, texts fitted into boxes and nameplate titles per family key.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_plates_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
