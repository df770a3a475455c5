/*
 * Lists the fonts linked into the program and adds them to a toolkit context, each as a family of
 * its own. The table only points at the linked bytes and lives until the program ends. Registering
 * extends the definitions the context already has and hands the whole set back, so earlier fonts
 * stay.
 */
#include "app/shell/decor_fonts.h"

#include <array>
#include <string>

// The font files, placed by the build between each symbol and its _end.
#define VELTRANE_DECOR_FONT(symbol) extern "C" const uint8_t symbol[], symbol##_end[];
// C linkage keeps the names unmangled, so they match the build's symbols; the distance between the
// two addresses is the font's size.
VELTRANE_DECOR_FONT(veltrane_decor_barlow)
VELTRANE_DECOR_FONT(veltrane_decor_serif)
VELTRANE_DECOR_FONT(veltrane_decor_script)
VELTRANE_DECOR_FONT(veltrane_decor_digital)
VELTRANE_DECOR_FONT(veltrane_decor_brush)
VELTRANE_DECOR_FONT(veltrane_decor_stamp)
VELTRANE_DECOR_FONT(veltrane_decor_engraved)
VELTRANE_DECOR_FONT(veltrane_decor_block)
#undef VELTRANE_DECOR_FONT

namespace veltrane {
namespace {

using Bytes = std::span<const uint8_t>;
// Kept at namespace scope because the table holds only a span of it; a temporary array would leave
// that span dangling.
const std::array<toolkit::FontVariation, 1> kDigitalWeight{toolkit::font_variation("wght", 850.0f)};

}  // namespace

std::span<const DecorFont> decor_fonts() {
    static const std::array<DecorFont, 8> fonts{{
        {"barlow", Bytes(veltrane_decor_barlow, veltrane_decor_barlow_end), {}},
        {"serif", Bytes(veltrane_decor_serif, veltrane_decor_serif_end), {}},
        {"script", Bytes(veltrane_decor_script, veltrane_decor_script_end), {}},
        {"digital", Bytes(veltrane_decor_digital, veltrane_decor_digital_end), kDigitalWeight},
        {"brush", Bytes(veltrane_decor_brush, veltrane_decor_brush_end), {}},
        {"stamp", Bytes(veltrane_decor_stamp, veltrane_decor_stamp_end), {}},
        {"engraved", Bytes(veltrane_decor_engraved, veltrane_decor_engraved_end), {}},
        {"block", Bytes(veltrane_decor_block, veltrane_decor_block_end), {}},
    }};
    return fonts;
}

void register_decor_fonts(toolkit::Context& ctx) {
    toolkit::FontDefinitions fonts = ctx.fonts().definitions();
    for (const DecorFont& font : decor_fonts()) {
        toolkit::FontData data = toolkit::FontData::from_static(font.bytes);
        // For the fonts without variations this leaves the list empty.
        data.variations.assign(font.variations.begin(), font.variations.end());
        const std::string key(font.key);
        fonts.set_font(key, std::move(data));
        fonts.insert_into_family(toolkit::named_family(key), key, toolkit::FontPriority::Highest);
    }
    ctx.set_fonts(std::move(fonts));
}

}  // namespace veltrane
