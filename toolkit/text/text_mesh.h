#pragma once
// A galley as glyph quads on the font atlas. Baselines sit on whole physical pixels; horizontally a
// glyph is rasterised at one of kSubpixelBins positions per pixel, or on a whole pixel when its font
// switches subpixel positioning off.

#include "toolkit/paint/mesh.h"
#include "toolkit/text/glyph_cache.h"
#include "toolkit/text/text_layout.h"

namespace veltrane::toolkit {

// The galley with its top left at `pos` (points), each glyph in its section's colour. Appends to `mesh`;
// nothing for a galley laid out with other faces.
void tessellate_text(const Galley& galley, Vec2 pos, FontFaces& faces, GlyphCache& glyphs,
                     const FontAtlas& atlas, Mesh& mesh);

}  // namespace veltrane::toolkit
