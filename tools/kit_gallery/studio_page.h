#pragma once
// The gallery's studio page: the studio's 44-point title bar band with its menus; the toolbar's Reference,
// Match tone and Undo/Redo buttons in text and icon mode, enabled, disabled and selected, and the report's
// apply button; the Settings body standalone (with input dropouts) and hosted, and its status line while
// scanning; the preset library's header with the search and with the group select, and both empty states.
// The application's own pieces in them are the test fakes.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_studio_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
