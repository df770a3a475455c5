#pragma once
// The one-byte language code every translated text, catalogue lookup and number text is keyed by, and the
// reading of language tags and system locale names (de_DE.UTF-8, zh-Hant, pt-BR, C) into codes.

#include <array>
#include <cstdint>
#include <string_view>

namespace veltrane::ui_kit {

// 0 English, 1 Chinese (simplified script), 2 Chinese (traditional script), 3 Japanese, 4 Korean, 5 German,
// 6 French, 7 Spanish, 8 Portuguese, 9 Russian; 10 is none (no supported language), never stored and read
// as English by every user of the active language.
using LanguageCode = uint8_t;

namespace language {
inline constexpr LanguageCode English = 0;
inline constexpr LanguageCode SimplifiedChinese = 1;
inline constexpr LanguageCode TraditionalChinese = 2;
inline constexpr LanguageCode Japanese = 3;
inline constexpr LanguageCode Korean = 4;
inline constexpr LanguageCode German = 5;
inline constexpr LanguageCode French = 6;
inline constexpr LanguageCode Spanish = 7;
inline constexpr LanguageCode Portuguese = 8;
inline constexpr LanguageCode Russian = 9;
inline constexpr LanguageCode None = 10;
}  // namespace language

// Every supported code, in code order.
inline constexpr std::array<LanguageCode, 10> SUPPORTED_LANGUAGES = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// The tag stored for a code: "en", "zh-CN", "zh-Hant", "ja", "ko", "de", "fr", "es", "pt", "ru". Codes
// 0 to 9 only; any other code fails an always-on check.
std::string_view language_tag(LanguageCode code);

// The supported language a tag or locale name names, or none. White space around the text, a code set
// (".UTF-8") and a modifier ("@euro") are dropped; "C" and "POSIX" are English; "_" reads as "-", letter case
// does not matter. Region and further subtags are ignored, except for Chinese, where the script (or, without
// one, the region) chooses between simplified and traditional.
LanguageCode parse_language_tag(std::string_view text);

// The code itself for 0 to 9; English for none or anything else.
constexpr LanguageCode language_or_english(LanguageCode code) { return code <= language::Russian ? code : language::English; }

}  // namespace veltrane::ui_kit
