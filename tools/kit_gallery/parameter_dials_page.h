#pragma once
// The gallery's parameter dials page: a row of the Dynamics page's dials and a row of the Tone page's dials
// with their frequency fields, each on its page's stage theme, in the gallery's language.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_parameter_dials_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
