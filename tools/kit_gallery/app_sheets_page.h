#pragma once
// The gallery page of the program's own sheets (export, export choice, save choice, settings) as their
// cards hold them, and the title brand at three widths with and without the "barlow" family.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_app_sheets_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& resources);

// Each of the four sheets presented over a page, as the program shows it.
void draw_app_sheet_export_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& resources);
void draw_app_sheet_export_choice_page(toolkit::Context& ctx, const toolkit::Painter& painter,
                                       const GalleryResources& resources);
void draw_app_sheet_save_choice_page(toolkit::Context& ctx, const toolkit::Painter& painter,
                                     const GalleryResources& resources);
void draw_app_sheet_settings_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& resources);

// The keyboard shortcuts sheet as the plug-in editor shows it, over a page.
void draw_app_sheet_hosted_shortcuts_page(toolkit::Context& ctx, const toolkit::Painter& painter,
                                          const GalleryResources& resources);

}  // namespace veltrane::tools
