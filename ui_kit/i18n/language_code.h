#pragma once
// The languages the program speaks, in one table, and the one-byte language code every translated text,
// catalogue lookup and number text is keyed by; the reading of language tags and system locale names
// (de_DE.UTF-8, zh-Hant, pt-BR, C) into codes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace veltrane::ui_kit {

// A language's place in LANGUAGES. One past the last place is none (no supported language): never stored,
// and read as English by every user of the active language.
using LanguageCode = uint8_t;

// The mark between a decimal number's whole part and its fraction.
enum class DecimalMark : uint8_t { Point, Comma };

// The CLDR cardinal plural rule of a language; plural_forms.h lists the forms a text gives for each.
enum class PluralRule : uint8_t {
    OneOther,             // one: 1; other (English, German)
    OtherOnly,            // every count is other (Chinese, Japanese, Korean)
    OneManyOther,         // one: 1; many: whole millions; other (Spanish)
    OneWithZeroManyOther, // one: 0 and 1; many: whole millions; other (French, Portuguese)
    OneFewManyOther,      // one: 1, 21, 31… but not 11; few: 2 to 4, 22 to 24… but not 12 to 14; many (Russian)
};

// The face of the CJK font collection that draws Han characters in a language's texts.
enum class CjkFace : uint8_t { SimplifiedChinese, TraditionalChinese, Japanese, Korean };

struct Language {
    std::string_view tag;       // what the settings store for the language: never change it
    std::string_view own_name;  // the language's name in itself, as the language select shows it
    DecimalMark decimal_mark;
    bool space_before_percent;  // "50 %" (a no-break space) rather than "50%"
    PluralRule plural_rule;
    CjkFace cjk_face;
};

// The one list of languages, one row each; a row's place is its code, English (the catalogues' base) first.
// The code reads it through language_row and the names below; the build takes the tags from it to find the
// catalogue files (cmake/VeltraneLanguages.cmake), tools/screenshots.sh from kit_gallery's usage text. A new
// language is a new last row plus its <tag>.txt in every catalogue folder (a test checks each folder against
// this list). A tag is the language's two-letter subtag, as parse_language_tag reads it (Chinese aside); each
// row stays on one line and starts with `{"<tag>",`, which is what the build looks for.
inline constexpr Language LANGUAGES[] = {
    {"en", "English", DecimalMark::Point, false, PluralRule::OneOther, CjkFace::SimplifiedChinese},
    {"zh-CN", "简体中文", DecimalMark::Point, false, PluralRule::OtherOnly, CjkFace::SimplifiedChinese},
    {"zh-Hant", "繁體中文", DecimalMark::Point, false, PluralRule::OtherOnly, CjkFace::TraditionalChinese},
    {"ja", "日本語", DecimalMark::Point, false, PluralRule::OtherOnly, CjkFace::Japanese},
    {"ko", "한국어", DecimalMark::Point, false, PluralRule::OtherOnly, CjkFace::Korean},
    {"de", "Deutsch", DecimalMark::Comma, true, PluralRule::OneOther, CjkFace::SimplifiedChinese},
    {"fr", "Français", DecimalMark::Comma, true, PluralRule::OneWithZeroManyOther, CjkFace::SimplifiedChinese},
    {"es", "Español", DecimalMark::Comma, true, PluralRule::OneManyOther, CjkFace::SimplifiedChinese},
    {"pt", "Português", DecimalMark::Comma, false, PluralRule::OneWithZeroManyOther, CjkFace::SimplifiedChinese},
    {"ru", "Русский", DecimalMark::Comma, true, PluralRule::OneFewManyOther, CjkFace::SimplifiedChinese},
};

// Every supported code, in code order.
inline constexpr std::array<LanguageCode, std::size(LANGUAGES)> SUPPORTED_LANGUAGES = [] {
    std::array<LanguageCode, std::size(LANGUAGES)> codes{};
    for (size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<LanguageCode>(i);
    return codes;
}();

// The code of the row with the tag; a tag no row has does not compile.
consteval LanguageCode language_with_tag(std::string_view tag) {
    for (size_t i = 0; i < std::size(LANGUAGES); ++i) {
        if (LANGUAGES[i].tag == tag) return static_cast<LanguageCode>(i);
    }
    throw "no language has this tag";
}

// The languages code refers to by name.
namespace language {
inline constexpr LanguageCode English = language_with_tag("en");
inline constexpr LanguageCode SimplifiedChinese = language_with_tag("zh-CN");
inline constexpr LanguageCode TraditionalChinese = language_with_tag("zh-Hant");
inline constexpr LanguageCode Japanese = language_with_tag("ja");
inline constexpr LanguageCode Korean = language_with_tag("ko");
inline constexpr LanguageCode German = language_with_tag("de");
inline constexpr LanguageCode French = language_with_tag("fr");
inline constexpr LanguageCode Spanish = language_with_tag("es");
inline constexpr LanguageCode Portuguese = language_with_tag("pt");
inline constexpr LanguageCode Russian = language_with_tag("ru");
inline constexpr LanguageCode None = SUPPORTED_LANGUAGES.size();
}  // namespace language

// The tag stored for a supported code; any other code fails an always-on check.
std::string_view language_tag(LanguageCode code);

// The supported language a tag or locale name names, or none. White space around the text, a code set
// (".UTF-8") and a modifier ("@euro") are dropped; "C" and "POSIX" are English; "_" reads as "-", letter case
// does not matter. Region and further subtags are ignored, except for Chinese, where the script (or, without
// one, the region) chooses between simplified and traditional.
LanguageCode parse_language_tag(std::string_view text);

// The code itself for a supported code; English for none or anything else.
constexpr LanguageCode language_or_english(LanguageCode code) { return code < language::None ? code : language::English; }

// The row of a code, English's for none or anything else.
constexpr const Language& language_row(LanguageCode code) { return LANGUAGES[language_or_english(code)]; }

}  // namespace veltrane::ui_kit
