#pragma once
// The gallery's stereo field page: the Image page of the analysis panel in its layouts, drawn from the
// demo clip playing through the chain and from its offline analysis.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_stereo_field_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
