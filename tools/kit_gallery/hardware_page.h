#pragma once
// The gallery's hardware page: the studio kit's knob caps, dials and tick knobs, the rack materials in inset
// panels, bezels, and the meter column's bars, frames, grooves, screws, tick pairs and focus marks.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_hardware_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
