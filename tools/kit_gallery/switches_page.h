#pragma once
// The gallery's switches page: the eleven stage power switch models, tall and compact, in every state the
// stage header passes in (on, off, inactive, pressed).

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_switches_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
