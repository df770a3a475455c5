#pragma once
// Laid-out text: a job of UTF-8 text in sections (font and colour each) becomes rows of placed glyphs.
// Positions are in points; each character takes its glyph from the first font of its section's family
// that holds it, and runs of characters in one font and script are shaped with that font's kerning and
// default features.

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/color.h"
#include "toolkit/geometry.h"
#include "toolkit/style/style.h"
#include "toolkit/text/font_faces.h"

namespace veltrane::toolkit {

struct TextFormat {
    FontId font_id;
    Color32 color;
    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

struct LayoutSection {
    size_t byte_begin = 0;
    size_t byte_end = 0;
    TextFormat format;
    friend bool operator==(const LayoutSection&, const LayoutSection&) = default;
};

struct TextWrapping {
    float max_width = std::numeric_limits<float>::infinity();  // points
    size_t max_rows = std::numeric_limits<size_t>::max();
    bool break_anywhere = false;            // else at white space and between CJK ideographs and Hangul
    bool break_between_cjk = true;          // off: runs of CJK ideographs and Hangul stay together like words
    std::string overflow_character = "…";   // ends the last row when the row limit cuts the text
    friend bool operator==(const TextWrapping&, const TextWrapping&) = default;
};

struct LayoutJob {
    std::string text;
    std::vector<LayoutSection> sections;
    TextWrapping wrap;

    // The whole text in one format, wrapped at `wrap_width` (infinity: one line).
    static LayoutJob simple(std::string text, FontId font, Color32 color,
                            float wrap_width = std::numeric_limits<float>::infinity());
    void append(std::string_view text, TextFormat format);
    friend bool operator==(const LayoutJob&, const LayoutJob&) = default;
};

// One per character of the text, in text order.
struct PlacedGlyph {
    char32_t c = 0;
    float x = 0.0f;        // pen position from the row's left edge, points
    float advance = 0.0f;  // points, shaped (kerning included)
    uint32_t font = 0;     // index into the faces' fonts
    uint32_t glyph_index = 0;
    float pixels = 0.0f;   // pixels per em the glyph is rasterised at
    uint32_t section = 0;
    Vec2 offset;           // of the glyph from the pen on the baseline, points, y downward
    bool ink = true;       // false: a later character of a ligature, drawn by the first one's glyph
};

struct Row {
    std::vector<PlacedGlyph> glyphs;
    Rect rect;             // points, relative to the galley's top left
    float baseline = 0.0f; // from the galley's top, points
    bool ends_with_newline = false;
};

// A laid-out job. `rect` spans from the leftmost to the rightmost edge of the rows.
struct Galley {
    LayoutJob job;
    std::vector<Row> rows;
    Rect rect;
    float pixels_per_point = 1.0f;
    bool elided = false;  // the row limit cut the text
    uint64_t faces_serial = 0;  // the faces it was laid out with

    Vec2 size() const { return rect.size(); }
};

// Lays the job out with the faces' fonts. A section whose family is unknown draws nothing.
Galley layout_text(FontFaces& faces, LayoutJob job, float pixels_per_point);

// Whether a line may break before or after the character: CJK ideographs, kana and Hangul.
bool is_cjk_break_character(char32_t c);

}  // namespace veltrane::toolkit
