#pragma once
// The gallery's modal pages: a 420-point kit modal with a tone tile, a close button, a long scrolling body
// and a footer over a page, settled ("modal") and as a still 0.065 s into its entrance ("modal-entrance");
// and the header row in each tone beside labelled progress bars in each tone ("modal-tones").

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_modal_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_modal_entrance_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_modal_tones_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
