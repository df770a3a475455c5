#pragma once
// Gallery pages of the sheets that take typed text: the preset prompt over its limit, a confirmation with
// its word half typed wrongly, a preset's deletion with "Don't ask again", and the unsaved-changes sheet with
// a file name chip, open and while saving.
#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_input_sheets_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_input_sheets_confirm_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_input_sheets_delete_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_input_sheets_unsaved_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_input_sheets_saving_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
