#pragma once
// The gallery's meter parts page: the meter column's loudness trace (a full, hovered history with a gap and a
// short one) and its phase display in the brass housing for silence, mono, a wide mix and anti-phase.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_meter_parts_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
