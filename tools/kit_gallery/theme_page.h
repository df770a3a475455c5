#pragma once
// The gallery's theme page: the fourteen tokens of the theme in force, control surfaces of every style
// and state, sunken tracks, gradients, shadows, inner highlights, both scrims and a sheet card.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_theme_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
