#pragma once
// FreeType faces and the shaping of runs (RunShaper) over a set of font definitions. FreeType faces are not thread-safe, so
// each context keeps its own library and faces; the font bytes themselves are shared read-only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "toolkit/text/font_definitions.h"
#include "toolkit/text/run_shaper.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace veltrane::toolkit {

class FontFaces {
public:
    // A font FreeType cannot open is left out of every family.
    explicit FontFaces(FontDefinitions definitions);
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    const FontDefinitions& definitions() const { return definitions_; }
    // Tells these faces apart from every other set in the process: glyphs laid out with one set mean
    // nothing to another.
    uint64_t serial() const { return serial_; }
    size_t font_count() const { return faces_.size(); }
    // Index of a font in definitions().fonts, when FreeType opened it.
    std::optional<size_t> font_index(const std::string& name) const;
    const FontData& data(size_t font) const { return definitions_.fonts[font].second; }

    // The first font of the family holding the character; the family's first font when none does (it
    // draws its missing-glyph box); none for an unknown or empty family.
    std::optional<size_t> font_for(const FontFamily& family, char32_t c) const;
    bool has_glyph(size_t font, char32_t c) const;
    uint32_t glyph_index(size_t font, char32_t c) const;

    // Line metrics of a font at `pixels` per em, in pixels.
    struct Metrics {
        float ascent = 0.0f;   // above the baseline
        float descent = 0.0f;  // below the baseline, positive
        float row_height = 0.0f;
    };
    Metrics metrics(size_t font, float pixels) const;
    // The unhinted advance of a glyph at `pixels` per em, in pixels.
    float advance(size_t font, uint32_t glyph_index, float pixels);

    // What a character takes in a family at `em_pixels` per em: the font `font_for` picks, the glyph, the
    // pixels per em with that font's scale applied, the advance in pixels before shaping, the font's line
    // metrics at that size and the character's script (`character_script`). Remembered per family,
    // character and size, so laying the same characters out again asks FreeType nothing; null for an
    // unknown or empty family.
    struct GlyphChoice {
        uint32_t font = 0;
        uint32_t glyph = 0;
        float pixels = 0.0f;
        float advance = 0.0f;
        uint32_t script = 0;
        Metrics metrics;
    };
    // `family` comes from `resolved`, asked once for many characters.
    struct ResolvedFamily;
    const ResolvedFamily* resolved(const FontFamily& family) const;
    const GlyphChoice* choose_glyph(const ResolvedFamily* family, char32_t c, float em_pixels);

    // A run of characters of one script in `font` at `pixels` per em, shaped (see RunShaper); the span
    // lives until the next call.
    std::span<const ShapedChar> shape_run(size_t font, float pixels, uint32_t script, std::u32string_view run) {
        return shaper_->shape(font, pixels, script, run);
    }
    // Forgets the shaped runs, so the next layout shapes again.
    void clear_shaped_runs() { shaper_->clear(); }

    // The face, sized to `pixels` (the font's tweak scale already applied by the caller).
    FT_FaceRec_* sized_face(size_t font, float pixels);

private:
    struct Face {
        FT_FaceRec_* face = nullptr;
        float pixels = 0.0f;
    };

    struct ChoiceKey {
        const ResolvedFamily* family;
        char32_t c;
        uint32_t em_pixel_bits;
        friend bool operator==(const ChoiceKey&, const ChoiceKey&) = default;
    };
    struct ChoiceKeyHash {
        size_t operator()(const ChoiceKey& key) const;
    };
    const GlyphChoice* find_or_make_choice(const ChoiceKey& key);

    FontDefinitions definitions_;
    uint64_t serial_;
    FT_LibraryRec_* library_ = nullptr;
    std::vector<Face> faces_;  // parallel to definitions_.fonts; null face: could not be opened
    std::vector<ResolvedFamily> families_;
    std::unordered_map<ChoiceKey, GlyphChoice, ChoiceKeyHash> choices_;
    // The ASCII choices of the family and size asked last, straight by character: most labels are ASCII.
    struct AsciiChoices {
        const ResolvedFamily* family = nullptr;
        uint32_t em_pixel_bits = 0;
        std::array<const GlyphChoice*, 128> choices{};
    };
    AsciiChoices ascii_;
    std::unique_ptr<RunShaper> shaper_;
};

struct FontFaces::ResolvedFamily {
    FontFamily family;
    std::vector<size_t> fonts;
};

}  // namespace veltrane::toolkit
