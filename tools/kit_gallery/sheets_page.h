#pragma once
// The gallery's sheets page: the pieces dialog sheets are built from, filled with sample contents: a
// sheet message with its detail panel, a location row, a sheet panel with its header row and close
// corner, action rows, category chips and key caps, icon tiles in every tone, a progress summary and a
// long technical trace.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_sheets_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
