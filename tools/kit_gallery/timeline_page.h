#pragma once
// The gallery's timeline page: the transport bar's timeline at 88, 300 and 700 points from a fixture
// analysis (playing and stopped, with a passage looped, in German, without a track), the segment digits
// and signs at three sizes, and waveform lanes either side of the tall-lane height.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_timeline_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
