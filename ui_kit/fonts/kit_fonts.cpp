/*
 * Sets up the fonts the kit draws with and keeps the CJK face in line with the active language.
 * install_kit_fonts edits a local copy of the context's definitions: Inter at three weights goes
 * first in its families, the toolkit's default fonts go behind it, and the CJK font comes last. It
 * also points the button and heading text styles at their named families. After that,
 * follow_language_in_cjk_font changes only the face index, and only when the language calls for
 * another face.
 */
#include "ui_kit/fonts/kit_fonts.h"

#include <cstring>

#include "toolkit/text/embedded_fonts.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::ui_kit {
namespace {

// Faces of the Noto Sans CJK collection: JP, KR, SC, TC, HK, then the same five monospaced.
constexpr uint32_t kJapaneseFace = 0;
constexpr uint32_t kKoreanFace = 1;
constexpr uint32_t kSimplifiedChineseFace = 2;
constexpr uint32_t kTraditionalChineseFace = 3;
constexpr uint32_t kLanguageFaceCount = 5;

// A font collection ("ttcf") with at least the five language faces: the Noto Sans CJK collection, the only
// collection the CJK search reads.
bool holds_language_faces(std::span<const uint8_t> font) {
    if (font.size() < 12 || std::memcmp(font.data(), "ttcf", 4) != 0) return false;
    // The face count is a big-endian number at offset 8: bytes 00 00 00 0A give 10, which passes.
    // The length check above covers these reads.
    const uint32_t faces = uint32_t{font[8]} << 24 | uint32_t{font[9]} << 16 | uint32_t{font[10]} << 8 | font[11];
    return faces >= kLanguageFaceCount;
}

LanguageCode context_language(toolkit::Context& context) { return language_or_english(active_language(context)); }

}  // namespace

using toolkit::FontData;
using toolkit::FontPriority;
using toolkit::named_family;

// The weights come from one embedded variable font and differ only on the "wght" axis; "opsz" is
// held at 14 for each of them.
FontData make_variable_font_instance(float weight) {
    FontData data = FontData::from_static(toolkit::embedded_font(toolkit::EmbeddedFont::InterVariable));
    data.variations = {toolkit::font_variation("wght", weight), toolkit::font_variation("opsz", 14.0f)};
    return data;
}

// Changes only the family of entries that exist: their sizes stay, and a style lacking one of them
// does not gain it.
void set_kit_text_families(toolkit::Style& style) {
    using toolkit::TextStyle;
    if (auto it = style.text_styles.find(TextStyle::Button); it != style.text_styles.end()) {
        it->second.family = named_family(kButtonFamily);
    }
    if (auto it = style.text_styles.find(TextStyle::Heading); it != style.text_styles.end()) {
        it->second.family = named_family(kEmphasisFamily);
    }
}

uint32_t cjk_face_for_language(std::span<const uint8_t> font, LanguageCode language) {
    // A single font has just face 0, whatever the language. With the collection, Korean gives 1
    // and a language without a case of its own above gives 2.
    if (!holds_language_faces(font)) return 0;
    switch (language_row(language).cjk_face) {
        case CjkFace::Japanese: return kJapaneseFace;
        case CjkFace::Korean: return kKoreanFace;
        case CjkFace::TraditionalChinese: return kTraditionalChineseFace;
        case CjkFace::SimplifiedChinese: break;
    }
    return kSimplifiedChineseFace;
}

void install_cjk_fallback(toolkit::FontDefinitions& fonts, const CjkFontBytes& cjk, LanguageCode language) {
    // No entry named kCjkFont is added then, and follow_language_in_cjk_font returns early when it
    // finds none.
    if (cjk.empty()) return;
    FontData data = FontData::from_owned(cjk.bytes, cjk_face_for_language(*cjk.bytes, language));
    data.subpixel_positioning = false;
    fonts.set_font(kCjkFont, std::move(data));
    for (const auto& family : {toolkit::proportional_family(), toolkit::monospace_family(), named_family(kButtonFamily),
                               named_family(kEmphasisFamily)}) {
        fonts.insert_into_family(family, kCjkFont, FontPriority::Lowest);
    }
}

void install_kit_fonts(toolkit::Context& context, const CjkFontBytes& cjk) {
    // Starting from the current definitions keeps fonts that were set earlier under other names.
    toolkit::FontDefinitions fonts = context.fonts().definitions();
    fonts.set_font("lumbra-inter-regular", make_variable_font_instance(400.0f));
    fonts.insert_into_family(toolkit::proportional_family(), "lumbra-inter-regular", FontPriority::Highest);
    fonts.set_font("lumbra-inter-emphasis", make_variable_font_instance(600.0f));
    fonts.insert_into_family(named_family(kEmphasisFamily), "lumbra-inter-emphasis", FontPriority::Highest);
    fonts.set_font("lumbra-inter-button", make_variable_font_instance(500.0f));
    fonts.insert_into_family(named_family(kButtonFamily), "lumbra-inter-button", FontPriority::Highest);

    const toolkit::FontDefinitions defaults = toolkit::default_font_definitions();
    for (const std::string& name : defaults.family(toolkit::proportional_family())) {
        const FontData* data = defaults.font(name);
        if (!data) continue;
        // The prefix gives the copy a name of its own, so it does not replace the font registered
        // under the original name.
        const std::string copy = "lumbra-ui-fallback-" + name;
        fonts.set_font(copy, *data);
        fonts.insert_into_family(named_family(kButtonFamily), copy, FontPriority::Lowest);
        fonts.insert_into_family(named_family(kEmphasisFamily), copy, FontPriority::Lowest);
    }

    // Both themes are changed, so switching between them keeps the families. Each style is copied
    // first and the copy handed over, leaving the shared original untouched.
    for (const auto theme : {toolkit::Theme::Dark, toolkit::Theme::Light}) {
        auto style = std::make_shared<toolkit::Style>(*context.style_of(theme));
        set_kit_text_families(*style);
        context.set_style_of(theme, std::move(style));
    }
    // Must follow the loop over the default fonts: both insert at the lowest priority, and the CJK
    // font belongs behind those copies.
    install_cjk_fallback(fonts, cjk, context_language(context));
    context.set_fonts(std::move(fonts));
}

void follow_language_in_cjk_font(toolkit::Context& context) {
    const FontData* cjk = context.fonts().definitions().font(kCjkFont);
    if (!cjk) return;
    const uint32_t face = cjk_face_for_language(cjk->bytes, context_language(context));
    // The usual way out, before the definitions are copied and set again. A move from Japanese to
    // Korean with the collection goes on, from index 0 to 1; a single font stays at 0 and stops
    // here.
    if (face == cjk->index) return;
    toolkit::FontDefinitions fonts = context.fonts().definitions();
    // A copy, because the found entry belongs to the context's definitions, which set_fonts
    // replaces below.
    FontData moved = *cjk;
    moved.index = face;
    fonts.set_font(kCjkFont, std::move(moved));
    context.set_fonts(std::move(fonts));
}

}  // namespace veltrane::ui_kit
