#pragma once
// Number texts that change with the language: the decimal comma of German, French, Spanish, Portuguese and
// Russian, and the space those languages (less Portuguese) put before a percent sign.

#include <cstdint>
#include <string>

#include "ui_kit/i18n/language_code.h"

namespace veltrane::ui_kit {

// For codes 5 to 9, the first "." of a text that is a plain decimal number (an optional sign or a leading
// U+2212 minus, digits, one point, an optional exponent) becomes ","; "12.5" gives "12,5", "1.5e3" gives
// "1,5e3". A text holding anything else ("12.5 dB", "1.234.5") and every text of the other codes comes back
// unchanged.
std::string localise_decimal_separator(LanguageCode code, std::string text);

// A number text that reads as a negative zero ("-0", "-0.00") loses its sign: a value that rounds to zero
// is shown without one.
void drop_negative_zero_sign(std::string& text);

// The integer's digits followed by "%": directly, or after a no-break space (U+00A0) for German, French,
// Spanish and Russian.
std::string format_integer_localized(LanguageCode code, uint64_t value);

}  // namespace veltrane::ui_kit
