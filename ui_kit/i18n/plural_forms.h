#pragma once
// Texts that change with a count ("64 сэмпла", "5 сэмплов"): the plural category of a whole number in each
// language (the CLDR cardinal rules), and the form of a catalogue text for that category.
//
// A catalogue text with plural forms holds them separated by "|", one form for each category the language
// has, in the order one, few, many, other: English and German "one|other"; French, Spanish and Portuguese
// "one|many|other" (many: whole millions, "1 000 000 de…"); Russian "one|few|many|other"; Chinese, Japanese
// and Korean have "other" alone. A text without "|" serves every count.

#include <cstdint>
#include <string>
#include <string_view>

#include "ui_kit/i18n/language_code.h"

namespace veltrane::ui_kit {

enum class PluralCategory : uint8_t { One, Few, Many, Other };

// The CLDR cardinal category of a whole number in the language; none reads as English.
PluralCategory plural_category(LanguageCode code, uint64_t count);

// How many forms a text with plural forms holds in the language: 1 to 4.
size_t plural_form_count(LanguageCode code);

// The form of `forms` for the count. A text with the wrong number of forms gives its last form (other).
std::string_view plural_form(LanguageCode code, uint64_t count, std::string_view forms);

// The form for the count with its placeholder `{name}` filled with the count's digits.
std::string format_count(LanguageCode code, uint64_t count, std::string_view forms, std::string_view name = "count");

}  // namespace veltrane::ui_kit
