#pragma once
// Gallery pages of the progress sheet as the program shows it while restoring a session: determinate with
// its four steps in their four states, indeterminate, and while a cancel is under way.
#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_progress_sheet_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_progress_sheet_indeterminate_page(toolkit::Context& ctx, const toolkit::Painter& painter,
                                            const GalleryResources& res);
void draw_progress_sheet_cancelling_page(toolkit::Context& ctx, const toolkit::Painter& painter,
                                         const GalleryResources& res);

}  // namespace veltrane::tools
