#pragma once
// The gallery's analysis page: fold-down lanes, vectorscopes of generated stereo signals, the harmonics and
// test-tone waveform stacks, and strokes coloured by the ramp callbacks.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_analysis_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
