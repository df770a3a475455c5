#pragma once
// The gallery's CJK faces page: one sentence in Japanese, Simplified and Traditional Chinese, each drawn with
// the face of the CJK font its language picks, side by side, so a reader can check the glyph forms (経過 with
// the Japanese 糸 and 咼) and the punctuation (centred in Traditional Chinese); and a zh-Hant paragraph wrapped
// narrow, to check that no line starts with closing punctuation.

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_cjk_faces_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
