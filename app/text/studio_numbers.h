#pragma once
// Numbers as the studio shows them, in the view's language: fixed decimals without a negative zero and with
// the decimal comma of German, French, Spanish, Portuguese and Russian; levels with a minus-infinity text;
// percentages; and the value of each chain parameter with its unit. Pure functions for the UI thread.

#include <cstdint>
#include <string>

#include "app/text/app_catalog.h"
#include "core/mixbus/patch.h"

namespace veltrane {

// The value with exactly `decimals` digits after the point (0 to 9), rounded to nearest from the float's
// exact binary value: "-" for negatives, no grouping, no exponent. A text that rounds to zero loses its
// sign (-0.04 with one decimal gives 0.0); then the point becomes a comma for codes 5 to 9. NaN and the
// infinities come back as "nan", "inf", "-inf".
std::string format_decimal(LanguageCode code, float value, int decimals);

// A level in dB with one decimal, without its unit: "−∞" (U+2212 U+221E) at or below −100 dB.
std::string format_level_db(LanguageCode code, float value);

// The whole number's digits and "%", with a no-break space between them in German, French, Spanish and
// Russian; no digit grouping.
std::string format_percent(LanguageCode code, uint32_t value);

// The parameter's value with its unit, for dials, tooltips and graphs (the unit kind of `param_spec`):
// - dB: one decimal, a "+" from 0.05 up when the range reaches below 0 (never on Input and Gain), " dB";
// - percent: the value rounded half away from zero (saturating, NaN 0), "−" (U+2212) from −0.5 down;
// - Hz: "Off" below 0.5; from 1,000 the kHz with two decimals, else whole Hz;
// - ms: one decimal below 10, whole from 10 up; ratio: one decimal and "∶1" (U+2236, untranslated);
// - switch: "On" from 0.5 up, else "Off".
std::string format_parameter_value(LanguageCode code, ParamId id, float value);

}  // namespace veltrane
