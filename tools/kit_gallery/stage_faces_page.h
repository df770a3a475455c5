#pragma once
// The gallery's stage faces page: the seven stage themes as swatches, each with a kit button drawn inside its
// scoped theme, and every dial of every controls page (knobs, faders, the Gain fader, contour rings at three
// live cuts, response faces) inactive and active on its page's body.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_stage_faces_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
