/*
 * Builds the table of named fonts and the ordered family lists that FontFaces later resolves.
 * Fonts are registered with set_font first and then put into families by name, since
 * insert_into_family refuses unknown names. Lookups scan the vectors in order, and the pointers
 * and spans they return point into those vectors, so changing the definitions can invalidate them.
 */
#include "toolkit/text/font_definitions.h"

#include <algorithm>

#include "base/check.h"
#include "toolkit/text/embedded_fonts.h"

namespace veltrane::toolkit {

// The array of five holds a four-letter literal and its terminator, which is dropped; a literal of
// another length doesn't compile.
FontVariation font_variation(const char (&tag)[5], float value) {
    return {{tag[0], tag[1], tag[2], tag[3]}, value};
}

FontData FontData::from_static(std::span<const uint8_t> bytes, uint32_t index) {
    FontData data;
    data.bytes = bytes;
    data.index = index;
    return data;
}

FontData FontData::from_owned(std::shared_ptr<const std::vector<uint8_t>> bytes, uint32_t index) {
    VELTRANE_CHECK(bytes != nullptr);
    FontData data;
    // The span points into the vector's buffer, which moving the shared_ptr leaves in place. The
    // vector must not be resized while the font is in use.
    data.bytes = {bytes->data(), bytes->size()};
    data.owner = std::move(bytes);
    data.index = index;
    return data;
}

void FontDefinitions::set_font(std::string name, FontData data) {
    auto it = std::find_if(fonts.begin(), fonts.end(), [&](const auto& entry) { return entry.first == name; });
    if (it != fonts.end()) {
        // Replacing in place keeps the font's index and the family lists that name it.
        it->second = std::move(data);
    } else {
        fonts.emplace_back(std::move(name), std::move(data));
    }
}

const FontData* FontDefinitions::font(const std::string& name) const {
    auto it = std::find_if(fonts.begin(), fonts.end(), [&](const auto& entry) { return entry.first == name; });
    return it == fonts.end() ? nullptr : &it->second;
}

void FontDefinitions::insert_into_family(const FontFamily& family, const std::string& name,
                                         FontPriority priority) {
    VELTRANE_CHECK_MSG(font(name) != nullptr, "a family lists only registered fonts");
    auto it = std::find_if(families.begin(), families.end(),
                           [&](const auto& entry) { return entry.first == family; });
    if (it == families.end()) {
        families.emplace_back(family, std::vector<std::string>{});
        // emplace_back may have moved the vector's storage, so the iterator is taken afresh.
        it = families.end() - 1;
    }
    auto& names = it->second;
    // Removing the name first keeps it listed once and turns a repeated call into a move: C put
    // Highest into A, B, C gives C, A, B.
    std::erase(names, name);
    if (priority == FontPriority::Highest) {
        names.insert(names.begin(), name);
    } else {
        names.push_back(name);
    }
}

bool FontDefinitions::has_family(const FontFamily& family) const {
    return std::any_of(families.begin(), families.end(), [&](const auto& entry) { return entry.first == family; });
}

std::span<const std::string> FontDefinitions::family(const FontFamily& family) const {
    auto it = std::find_if(families.begin(), families.end(),
                           [&](const auto& entry) { return entry.first == family; });
    if (it == families.end()) return {};
    return it->second;
}

FontFamily proportional_family() { return {FontFamily::Kind::Proportional, {}}; }
FontFamily monospace_family() { return {FontFamily::Kind::Monospace, {}}; }
FontFamily named_family(std::string name) { return {FontFamily::Kind::Named, std::move(name)}; }

FontDefinitions default_font_definitions() {
    FontDefinitions fonts;
    fonts.set_font("DejaVuSans", FontData::from_static(embedded_font(EmbeddedFont::DejaVuSans)));
    fonts.set_font("NotoSansSymbols2", FontData::from_static(embedded_font(EmbeddedFont::NotoSansSymbols2)));
    fonts.set_font("DejaVuSansMono", FontData::from_static(embedded_font(EmbeddedFont::DejaVuSansMono)));
    // Lowest appends, so the order of these calls is the fallback order.
    fonts.insert_into_family(proportional_family(), "DejaVuSans", FontPriority::Lowest);
    fonts.insert_into_family(proportional_family(), "NotoSansSymbols2", FontPriority::Lowest);
    fonts.insert_into_family(monospace_family(), "DejaVuSansMono", FontPriority::Lowest);
    return fonts;
}

}  // namespace veltrane::toolkit
