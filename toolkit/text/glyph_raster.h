#pragma once
// One glyph rendered by FreeType into 8-bit coverage: outlines hinted lightly (vertical only), shifted
// right by a fraction of a pixel before rendering.

#include <cstdint>
#include <vector>

struct FT_FaceRec_;

namespace veltrane::toolkit {

struct GlyphBitmap {
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t left = 0;  // from the pen position to the left edge
    int32_t top = 0;   // from the baseline up to the top edge
    std::vector<uint8_t> coverage;  // row-major, width × height
};

// The face must already be sized. An unknown glyph or a FreeType error gives an empty bitmap.
GlyphBitmap render_glyph(FT_FaceRec_* face, uint32_t glyph_index, float x_shift_pixels);

}  // namespace veltrane::toolkit
