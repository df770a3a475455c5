#pragma once
// The gallery's numbers page: value editors (number field between stepper buttons) at rest, hovered,
// focused, at the minimum and in a disabled region; number sliders in the standard, compact and ruler looks.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_numbers_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
