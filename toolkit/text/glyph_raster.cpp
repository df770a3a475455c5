/*
 * Renders one glyph through FreeType at a sideways shift and copies the bitmap out of the face's
 * glyph slot, which the next load on that face overwrites.
 */
#include "toolkit/text/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace veltrane::toolkit {

GlyphBitmap render_glyph(FT_FaceRec_* face, uint32_t glyph_index, float x_shift_pixels) {
    // FreeType counts in 64ths of a pixel: a shift of 0.25 becomes 16.
    FT_Vector shift{static_cast<FT_Pos>(std::lround(x_shift_pixels * 64.0f)), 0};
    FT_Set_Transform(face, nullptr, &shift);
    const FT_Error error = FT_Load_Glyph(face, glyph_index, FT_LOAD_TARGET_LIGHT | FT_LOAD_RENDER);
    // The transform stays on the face, so it is reset before the error is looked at.
    FT_Set_Transform(face, nullptr, nullptr);
    GlyphBitmap out;
    if (error != 0 || face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return out;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    out.width = bitmap.width;
    out.height = bitmap.rows;
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.coverage.resize(size_t{out.width} * out.height);
    for (uint32_t row = 0; row < out.height; ++row) {
        // Rows may be padded, so the pitch and not the width leads to the next one.
        const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::copy_n(source, out.width, out.coverage.begin() + size_t{row} * out.width);
    }
    return out;
}

}  // namespace veltrane::toolkit
