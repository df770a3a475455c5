#pragma once
// The gallery's library-pane page: the preset library pane at four widths over a fixture library, with a
// search, stars and Favorites, a current preset, a Mix Assist run and the two empty states.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_library_pane_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
