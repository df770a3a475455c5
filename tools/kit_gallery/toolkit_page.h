#pragma once
// The gallery's toolkit page: layout regions, labels, buttons, a scroll area, text edits (plain, hint,
// masked, pre-edit), numeric drags, a popup with a submenu, a tooltip and a modal over its backdrop that
// opens from a button. The page starts with the popup open and an input method composing; its "modal"
// variant starts with the modal open.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_toolkit_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_toolkit_modal_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
