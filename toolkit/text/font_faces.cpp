/*
 * Opens the registered fonts with FreeType and answers which font and glyph draw a character and
 * how much room they take. The constructor fixes the faces, the shaper and the resolved families,
 * whose addresses later serve as cache keys. A caller asks resolved once and then choose_glyph per
 * character, which tries a small ASCII table, then the choices_ map, and only then the faces. Font
 * indices are positions in definitions_.fonts throughout. A face carries one size at a time, so
 * advance goes through sized_face.
 */
#include "toolkit/text/font_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_ADVANCES_H

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

#include "base/check.h"

namespace veltrane::toolkit {
namespace {

// Sets each named axis the face has; axes it lacks are skipped.
void apply_variations(FT_Library library, FT_Face face, const std::vector<FontVariation>& variations) {
    if (variations.empty() || !FT_HAS_MULTIPLE_MASTERS(face)) return;
    FT_MM_Var* axes = nullptr;
    if (FT_Get_MM_Var(face, &axes) != 0) return;
    std::vector<FT_Fixed> coords(axes->num_axis);
    // Starts from the defaults because the call below sets all axes together, so axes nobody named
    // need a value too.
    for (FT_UInt i = 0; i < axes->num_axis; ++i) coords[i] = axes->axis[i].def;
    for (const auto& variation : variations) {
        const FT_ULong tag = FT_MAKE_TAG(variation.tag[0], variation.tag[1], variation.tag[2], variation.tag[3]);
        for (FT_UInt i = 0; i < axes->num_axis; ++i) {
            if (axes->axis[i].tag != tag) continue;
            const double value = std::clamp<double>(variation.value, axes->axis[i].minimum / 65536.0,
                                                    axes->axis[i].maximum / 65536.0);
            // Axis values are 16.16 fixed point: 550 becomes 36044800, and 1000 on an axis ending
            // at 900 is stored as 900 * 65536. A tag given twice takes the last value.
            coords[i] = static_cast<FT_Fixed>(std::lround(value * 65536.0));
        }
    }
    FT_Set_Var_Design_Coordinates(face, axes->num_axis, coords.data());
    FT_Done_MM_Var(library, axes);
}

}  // namespace

FontFaces::FontFaces(FontDefinitions definitions) : definitions_(std::move(definitions)) {
    static std::atomic<uint64_t> next_serial{1};
    serial_ = next_serial.fetch_add(1, std::memory_order_relaxed);
    VELTRANE_CHECK_MSG(FT_Init_FreeType(&library_) == 0, "FreeType could not start");
    faces_.resize(definitions_.fonts.size());
    for (size_t i = 0; i < faces_.size(); ++i) {
        const FontData& font = definitions_.fonts[i].second;
        FT_Face face = nullptr;
        // FreeType reads the bytes in place, so they must outlive the face; definitions_ holds on
        // to their owner.
        if (FT_New_Memory_Face(library_, font.bytes.data(), static_cast<FT_Long>(font.bytes.size()),
                               static_cast<FT_Long>(font.index), &face) != 0) {
            // The slot stays, with a null face, so later fonts keep their index.
            continue;
        }
        apply_variations(library_, face, font.variations);
        faces_[i].face = face;
    }
    std::vector<bool> opened(faces_.size());
    for (size_t i = 0; i < faces_.size(); ++i) opened[i] = faces_[i].face != nullptr;
    shaper_ = std::make_unique<RunShaper>(definitions_, opened);
    for (const auto& [family, names] : definitions_.families) {
        ResolvedFamily entry{family, {}};
        for (const auto& name : names) {
            // font_index gives nothing for a font that didn't open, so the lists hold only usable
            // faces and glyph_index can be called on them unchecked.
            if (auto index = font_index(name)) entry.fonts.push_back(*index);
        }
        families_.push_back(std::move(entry));
    }
}

FontFaces::~FontFaces() {
    for (auto& face : faces_) {
        // Faces go before the library, since FT_Done_FreeType destroys those still open.
        if (face.face) FT_Done_Face(face.face);
    }
    FT_Done_FreeType(library_);
}

std::optional<size_t> FontFaces::font_index(const std::string& name) const {
    for (size_t i = 0; i < faces_.size(); ++i) {
        if (definitions_.fonts[i].first == name && faces_[i].face) return i;
    }
    return std::nullopt;
}

const FontFaces::ResolvedFamily* FontFaces::resolved(const FontFamily& family) const {
    for (const auto& entry : families_) {
        if (entry.family == family) return &entry;
    }
    return nullptr;
}

std::optional<size_t> FontFaces::font_for(const FontFamily& family, char32_t c) const {
    const ResolvedFamily* entry = resolved(family);
    if (!entry || entry->fonts.empty()) return std::nullopt;
    for (size_t font : entry->fonts) {
        if (has_glyph(font, c)) return font;
    }
    return entry->fonts.front();
}

size_t FontFaces::ChoiceKeyHash::operator()(const ChoiceKey& key) const {
    uint64_t h = reinterpret_cast<uintptr_t>(key.family);
    h = (h ^ key.c) * 0x9E3779B97F4A7C15ull;
    h = (h ^ key.em_pixel_bits) * 0x9E3779B97F4A7C15ull;
    // The low bits of a product depend only on the low bits of its factors, so high bits are
    // folded in to spread the keys.
    return static_cast<size_t>(h ^ (h >> 29));
}

const FontFaces::GlyphChoice* FontFaces::choose_glyph(const ResolvedFamily* entry, char32_t c, float em_pixels) {
    if (!entry || entry->fonts.empty()) return nullptr;
    const ChoiceKey key{entry, c, std::bit_cast<uint32_t>(em_pixels)};
    const bool ascii = c < ascii_.choices.size();
    if (ascii) {
        if (ascii_.family != entry || ascii_.em_pixel_bits != key.em_pixel_bits) {
            ascii_ = AsciiChoices{entry, key.em_pixel_bits, {}};
        } else if (const GlyphChoice* known = ascii_.choices[c]) {
            return known;
        }
    }
    const GlyphChoice* choice = find_or_make_choice(key);
    if (ascii) ascii_.choices[c] = choice;
    return choice;
}

const FontFaces::GlyphChoice* FontFaces::find_or_make_choice(const ChoiceKey& key) {
    if (auto found = choices_.find(key); found != choices_.end()) return &found->second;
    // Sizes change with zoom: a long session must not keep every size it ever saw.
    constexpr size_t kMaxChoices = 1u << 16;
    if (choices_.size() >= kMaxChoices) {
        choices_.clear();
        // ascii_ points into choices_, so it is emptied along with it. Pointers handed out by
        // choose_glyph end here too; plain inserts leave them valid, as unordered_map doesn't move
        // its elements.
        ascii_ = AsciiChoices{};
    }
    const ResolvedFamily* entry = key.family;
    const char32_t c = key.c;
    const float em_pixels = std::bit_cast<float>(key.em_pixel_bits);

    size_t font = entry->fonts.front();
    uint32_t glyph = 0;
    for (size_t candidate : entry->fonts) {
        // Glyph 0 is FreeType's answer for a character the font lacks, so if no font has it, the
        // family's first font and glyph 0 remain.
        if (const uint32_t index = glyph_index(candidate, c); index != 0) {
            font = candidate;
            glyph = index;
            break;
        }
    }
    const float pixels = em_pixels * data(font).tweak.scale;
    const GlyphChoice choice{static_cast<uint32_t>(font), glyph,  pixels, advance(font, glyph, pixels),
                             character_script(c),         metrics(font, pixels)};
    return &choices_.emplace(key, choice).first->second;
}

bool FontFaces::has_glyph(size_t font, char32_t c) const { return glyph_index(font, c) != 0; }

uint32_t FontFaces::glyph_index(size_t font, char32_t c) const {
    return FT_Get_Char_Index(faces_[font].face, c);
}

FontFaces::Metrics FontFaces::metrics(size_t font, float pixels) const {
    const FT_Face face = faces_[font].face;
    const float scale = pixels / static_cast<float>(face->units_per_EM);
    const float ascent = face->ascender * scale;
    const float descent = -face->descender * scale;
    // A row is never shorter than ascent plus descent. With 1000 units per em, ascender 800,
    // descender -200 and height 900, 20 pixels give 16, 4 and a row of 20, not 18.
    return {ascent, descent, std::max(face->height * scale, ascent + descent)};
}

float FontFaces::advance(size_t font, uint32_t glyph_index, float pixels) {
    FT_Fixed advance = 0;
    FT_Get_Advance(sized_face(font, pixels), glyph_index, FT_LOAD_NO_HINTING, &advance);
    // The advance comes in 16.16 pixels, so 688128 is 10.5.
    return static_cast<float>(advance) / 65536.0f;
}

FT_FaceRec_* FontFaces::sized_face(size_t font, float pixels) {
    Face& face = faces_[font];
    if (face.pixels != pixels) {
        // At 72 dpi a point is a pixel, and sizes count in 1/64: 13.5 becomes 864. The face is
        // shared, so a returned one keeps its size only until this font is asked for at another.
        const auto size = static_cast<FT_F26Dot6>(std::lround(std::max(pixels, 1.0f) * 64.0f));
        FT_Set_Char_Size(face.face, 0, size, 72, 72);
        face.pixels = pixels;
    }
    return face.face;
}

}  // namespace veltrane::toolkit
