#pragma once
// Fonts by name and the families that list them in fallback order. Font bytes are shared, never copied:
// a font either points at bytes built into the program or keeps its owner alive.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/style/style.h"

namespace veltrane::toolkit {

// A variation-axis coordinate: the four-character axis tag ("wght") and its value in the axis's units.
// An axis the font lacks is skipped.
struct FontVariation {
    std::array<char, 4> tag{};
    float value = 0.0f;
    friend bool operator==(const FontVariation&, const FontVariation&) = default;
};

FontVariation font_variation(const char (&tag)[5], float value);

// Adjusts how a font sits among the others of its family.
struct FontTweak {
    float scale = 1.0f;             // of the requested size
    float y_offset_factor = 0.0f;   // moves glyphs down by this fraction of the font size
    float y_offset = 0.0f;          // and by these points
    friend bool operator==(const FontTweak&, const FontTweak&) = default;
};

struct FontData {
    std::span<const uint8_t> bytes;
    std::shared_ptr<const void> owner;  // keeps `bytes` alive; none for bytes built into the program
    uint32_t index = 0;                 // face in a collection
    std::vector<FontVariation> variations;
    FontTweak tweak;
    bool subpixel_positioning = true;   // off: every glyph starts on a whole physical pixel

    // Bytes that live as long as the program.
    static FontData from_static(std::span<const uint8_t> bytes, uint32_t index = 0);
    static FontData from_owned(std::shared_ptr<const std::vector<uint8_t>> bytes, uint32_t index = 0);
};

enum class FontPriority : uint8_t { Highest, Lowest };

struct FontDefinitions {
    std::vector<std::pair<std::string, FontData>> fonts;  // by name, one entry per name
    std::vector<std::pair<FontFamily, std::vector<std::string>>> families;

    // Registers (or replaces) a font by name.
    void set_font(std::string name, FontData data);
    const FontData* font(const std::string& name) const;
    // Puts a registered font name first or last in the family's list, creating the family when new.
    void insert_into_family(const FontFamily& family, const std::string& name, FontPriority priority);
    bool has_family(const FontFamily& family) const;
    // The family's font names in fallback order; empty for an unknown family.
    std::span<const std::string> family(const FontFamily& family) const;
};

FontFamily proportional_family();
FontFamily monospace_family();
FontFamily named_family(std::string name);

// The toolkit's own fonts: proportional DejaVu Sans then Noto Sans Symbols 2, monospace DejaVu Sans Mono.
// Needs no context.
FontDefinitions default_font_definitions();

}  // namespace veltrane::toolkit
