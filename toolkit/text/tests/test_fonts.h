#pragma once
// Fonts the text tests lay out with: the files on this machine that the program embeds or ships.

#include <cstdio>
#include <memory>
#include <vector>

#include "toolkit/text/embedded_fonts.h"
#include "toolkit/text/font_definitions.h"

namespace veltrane::toolkit::testing {

inline constexpr const char* kInterFile = "/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf";
inline constexpr const char* kDejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kNotoCjkFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
inline constexpr int kNotoCjkSimplifiedChinese = 2;  // face in the collection

// The toolkit's defaults with the built-in Inter first in the proportional family, at these axis values.
inline FontDefinitions inter_first(std::vector<FontVariation> variations) {
    FontDefinitions fonts = default_font_definitions();
    FontData inter = FontData::from_static(embedded_font(EmbeddedFont::InterVariable));
    inter.variations = std::move(variations);
    fonts.set_font("Inter", std::move(inter));
    fonts.insert_into_family(proportional_family(), "Inter", FontPriority::Highest);
    return fonts;
}

// Noto Sans CJK's Simplified Chinese face, read once; empty when the file is missing.
inline FontData noto_cjk() {
    static const auto bytes = [] {
        std::vector<uint8_t> read;
        if (FILE* file = std::fopen(kNotoCjkFile, "rb")) {
            uint8_t buffer[65536];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) read.insert(read.end(), buffer, buffer + n);
            std::fclose(file);
        }
        return std::make_shared<const std::vector<uint8_t>>(std::move(read));
    }();
    return FontData::from_owned(bytes, kNotoCjkSimplifiedChinese);
}

}  // namespace veltrane::toolkit::testing
