#pragma once
// The gallery's buttons page: kit buttons of every style and size with dots, icons and shortcut hints,
// selected, disabled, tinted and full-width ones; icon buttons of the five sizes; toggles, chips and
// badges; and a row of German labels.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_buttons_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
