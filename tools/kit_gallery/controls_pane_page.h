#pragma once
// The gallery's controls pane pages: every tab's page at 1180 × 260 on the fixture's patch, a stage that is
// off under its veil, and the tab strip cramped (labels only, stages that are off struck through) and very
// narrow (icons only), in the gallery's theme and language.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

// Overview, Tone and Contour.
void draw_controls_pane_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
// Dynamics, Colour and Image.
void draw_controls_stages_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
// Limit on and off, and the cramped and narrow strips.
void draw_controls_strips_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
