#pragma once
// The gallery's frames page: disclosures boxed and plain, open and closed; callouts of the five kinds in
// the wide and the narrow arrangement; cards flat, raised, bordered, selected and interactive; and
// progress bars at several fractions and sweeping, with captions and value texts. Its sample texts
// follow the page's language for English and German.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_frames_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
