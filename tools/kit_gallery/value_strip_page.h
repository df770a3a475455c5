#pragma once
// The gallery's value strip page: the built-in knob small and large, with and without a marker, at rest,
// hovered, dragged and disabled; a horizontal scrub track under a stand-in face; a fader track with its
// grip; and fitted labels (wrapped, shrunk, and a Japanese label broken between characters).

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_value_strip_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
