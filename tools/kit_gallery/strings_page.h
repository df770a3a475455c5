#pragma once
// The gallery's strings page: every key of the kit catalogue with its English text and its text in the
// page's language (kit_gallery --lang TAG), for people who read the language to check the translations.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_strings_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
