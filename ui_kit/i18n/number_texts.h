#pragma once
// Number texts that change with the language: the decimal comma (German, French, Spanish, Portuguese,
// Russian) and the space before a percent sign (those less Portuguese), as the language table gives them.

#include <cstdint>
#include <string>

#include "ui_kit/i18n/language_code.h"

namespace veltrane::ui_kit {

// For a language with a decimal comma, the first "." of a text that is a plain decimal number (an optional
// sign or a leading U+2212 minus, digits, one point, an optional exponent) becomes ","; "12.5" gives "12,5",
// "1.5e3" gives "1,5e3". A text holding anything else ("12.5 dB", "1.234.5") and every text of the other
// languages (and of none) comes back unchanged.
std::string localise_decimal_separator(LanguageCode code, std::string text);

// A number text that reads as a negative zero ("-0", "-0.00") loses its sign: a value that rounds to zero
// is shown without one.
void drop_negative_zero_sign(std::string& text);

// The integer's digits followed by "%": directly, or after a no-break space (U+00A0) for a language that puts
// a space before it.
std::string format_integer_localized(LanguageCode code, uint64_t value);

}  // namespace veltrane::ui_kit
