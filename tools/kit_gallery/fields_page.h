#pragma once
// The gallery's fields page: search fields, text inputs and sheet bodies in their states.
#include "tools/kit_gallery/gallery_pages.h"
namespace veltrane::tools {
void draw_fields_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
}  // namespace veltrane::tools
