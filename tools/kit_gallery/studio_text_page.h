#pragma once
// The gallery's studio text page: the studio palette of both variants, every unit kind of the parameter
// values at its edges, level texts and percentages, the stage, genre, parameter and preset names, and
// one-line text cut at several widths and placed by the nine alignments, in the page's language.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_studio_text_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
