#pragma once
// The gallery's response face page: the small response graph of every parameter that has one, inactive and
// active, computed from one shared Patch, on the raised dark backdrop of the Dynamics, Colour and Limit pages
// and on the window's background elsewhere.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_response_faces_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
