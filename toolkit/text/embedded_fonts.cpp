/*
 * Gives out font files linked into the program as read-only byte spans, each running from a blob's
 * start symbol to its end symbol, with nothing copied.
 */
#include "toolkit/text/embedded_fonts.h"

#include "base/check.h"

// Start and end symbols of the blobs in embedded_fonts.S.
#define VELTRANE_FONT_BLOB(name) extern "C" const uint8_t name[], name##_end[];
// Both names are declared as arrays, so using one yields the symbol's address; declared as a
// pointer, it would load the bytes stored there as an address.
VELTRANE_FONT_BLOB(veltrane_font_inter)
VELTRANE_FONT_BLOB(veltrane_font_dejavu_sans)
VELTRANE_FONT_BLOB(veltrane_font_dejavu_sans_mono)
VELTRANE_FONT_BLOB(veltrane_font_noto_sans_symbols2)
#undef VELTRANE_FONT_BLOB

namespace veltrane::toolkit {

std::span<const uint8_t> embedded_font(EmbeddedFont font) {
    switch (font) {
        case EmbeddedFont::InterVariable: return {veltrane_font_inter, veltrane_font_inter_end};
        case EmbeddedFont::DejaVuSans: return {veltrane_font_dejavu_sans, veltrane_font_dejavu_sans_end};
        case EmbeddedFont::DejaVuSansMono:
            return {veltrane_font_dejavu_sans_mono, veltrane_font_dejavu_sans_mono_end};
        case EmbeddedFont::NotoSansSymbols2:
            return {veltrane_font_noto_sans_symbols2, veltrane_font_noto_sans_symbols2_end};
    }
    VELTRANE_CHECK_MSG(false, "unknown embedded font");
    return {};
}

}  // namespace veltrane::toolkit
