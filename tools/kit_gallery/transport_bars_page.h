#pragma once
// The gallery's pages of the bars under the title bar and at the window's foot: the transport bar and the
// toolbar at 1,152, 872 and 560 points (a 1,180, a 900 and a 588-point window less the panel's margins) in
// playing, paused, looping, busy and live-input states, and the status bar panel with status lines of
// several widths.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_transport_bar_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_toolbar_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_status_bar_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
