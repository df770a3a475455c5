#pragma once
// Shaping runs of characters in one font: the font's kerning and default features (GSUB and GPOS) applied to a
// run of one script. The programs shape with HarfBuzz in their own process (harfbuzz/); the plug-in module, which
// carries no shaping library, asks the bundle's shaper program (plugin/shaping/).

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "toolkit/text/font_definitions.h"

namespace veltrane::toolkit {

// One character of a shaped run; lengths in pixels at the size the run was shaped at.
struct ShapedChar {
    float advance = 0.0f;
    float x_offset = 0.0f;  // from the pen position, rightward
    float y_offset = 0.0f;  // from the baseline, upward
    uint16_t glyph = 0;     // a font holds at most 65,535 glyphs
    // False for the later characters of a ligature: the first one draws the glyph, and the cluster's
    // advance is shared evenly so a cursor can still stand between them.
    bool ink = true;
    friend bool operator==(const ShapedChar&, const ShapedChar&) = default;
};

class FontShaping {
public:
    // Shapes with the font's bytes, face and variation coordinates; the bytes must outlive this.
    explicit FontShaping(const FontData& font);
    ~FontShaping();
    FontShaping(const FontShaping&) = delete;
    FontShaping& operator=(const FontShaping&) = delete;

    // Fills `out`, one entry per character of `run` and arriving default-initialised (characters no glyph stands
    // for keep nothing), with the run shaped left to right at `pixels` per em in `script` (`character_script`;
    // 0: none, the font's default system). False when the run could not be shaped: the characters then keep the
    // glyphs and advances the font gives them one by one.
    bool shape(float pixels, uint32_t script, std::u32string_view run, std::span<ShapedChar> out);

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

}  // namespace veltrane::toolkit
