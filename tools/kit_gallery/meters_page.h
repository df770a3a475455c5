#pragma once
// The gallery's meters page: the studio's meter column in each of its sources (the demo playing, analysed
// and stopped, measured) at 760 points high, and at 480 points with silence and with a hot true peak.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_meters_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
