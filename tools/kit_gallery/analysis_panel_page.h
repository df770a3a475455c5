#pragma once
// The gallery's analysis panel pages: the whole panel at 1180 × 420 on each stage tab of a playing demo
// clip (the colour view aside), and the Tone tab of the offline, bypassed and reference-loaded views.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

// One panel page: the fixture and tab of variant `Variant` (0..8, see the .cpp's table).
template <int Variant>
void draw_analysis_panel_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
