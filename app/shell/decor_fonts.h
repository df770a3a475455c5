#pragma once
// The decorative font families the studio views draw with, each a family of its own holding one font
// built into the program.

#include <span>
#include <string_view>

#include "toolkit/context.h"
#include "toolkit/text/font_definitions.h"

namespace veltrane {

struct DecorFont {
    std::string_view key;  // the family's name, which the views select
    std::span<const uint8_t> bytes;
    std::span<const toolkit::FontVariation> variations;
};

// The eight families in their order: "barlow", "serif", "script", "digital", "brush", "stamp",
// "engraved", "block". "digital" asks for the weight 850 (skipped by a face without that axis).
std::span<const DecorFont> decor_fonts();

// Adds each family to the context's fonts: a font under the key at the highest priority of a family of the
// same key, with the default tweak. Called once, after the kit's fonts are installed.
void register_decor_fonts(toolkit::Context& ctx);

}  // namespace veltrane
