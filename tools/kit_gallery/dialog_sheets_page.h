#pragma once
// The gallery's dialog sheet pages: a header sheet (tile, title, subtitle, close button) whose body is
// longer than the window, scrolled, above a two-button footer ("dialog-sheet"), and a bare sheet with the
// corner close button ("dialog-sheet-bare"), each settled and as a still 0.115 s into its entrance
// ("…-entrance"), over a page the scrim dims.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_dialog_sheet_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_dialog_sheet_entrance_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_bare_sheet_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_bare_sheet_entrance_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
