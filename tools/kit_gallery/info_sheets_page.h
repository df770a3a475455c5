#pragma once
// Gallery pages of the read-only sheets: a failure with a hint and an open 12-line trace; the about sheet
// with two extra rows, facts and a location; the shortcuts sheet with four categories (plain, filtered
// with a chip selected, and without matches); the notices viewer with the program's text, plain and
// filtered.
#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_info_sheets_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_info_sheets_about_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_info_sheets_shortcuts_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_info_sheets_shortcuts_filtered_page(toolkit::Context& ctx, const toolkit::Painter& painter,
                                              const GalleryResources& res);
void draw_info_sheets_shortcuts_empty_page(toolkit::Context& ctx, const toolkit::Painter& painter,
                                           const GalleryResources& res);
void draw_info_sheets_notices_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_info_sheets_notices_filtered_page(toolkit::Context& ctx, const toolkit::Painter& painter,
                                            const GalleryResources& res);

}  // namespace veltrane::tools
