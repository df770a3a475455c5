/*
 * Turns parameter values and levels into display text. The parameter's unit selects a formatter,
 * which settles sign, precision and any "Off" text, then appends the unit. All fractional numbers
 * pass through one decimal routine, so rounding, negative zero and the decimal separator are
 * handled in a single place.
 */
#include "app/text/studio_numbers.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "base/check.h"
#include "base/numbers.h"
#include "ui_kit/i18n/number_texts.h"

namespace veltrane {
namespace {

constexpr std::string_view kMinusSign = "\u2212";
constexpr std::string_view kRatioSuffix = "\u22361";
constexpr float kSilentLevelDb = -100.0f;
constexpr int kMaxDecimals = 9;

// The value and its translated unit, one plain space between them.
std::string with_unit(LanguageCode code, std::string value, std::string_view unit) {
    const std::string_view translated = translate_app_text(code, unit);
    value.reserve(value.size() + 1 + translated.size());
    value += ' ';
    value += translated;
    return value;
}

std::string decibels(LanguageCode code, ParamId id, float x) {
    // Input and Gain are left out by name, so they show no plus even if their range reaches below
    // zero.
    const bool signed_range = param_spec(id).min < 0.0f && id != ParamId::Input && id != ParamId::Gain;
    std::string value = format_decimal(code, x, 1);
    // 0.05 is where one decimal starts to read 0.1, so a value shown as 0.0 never carries a plus:
    // 0.04 gives "0.0 dB", 3 gives "+3.0 dB".
    if (signed_range && x >= 0.05f) value.insert(0, 1, '+');
    return with_unit(code, std::move(value), "dB");
}

// Rounded half away from zero and saturated to 0 .. 2^32 − 1 (NaN gives 0); the sign is shown from −0.5 down.
std::string percent(LanguageCode code, float x) {
    const bool negative = x <= -0.5f;
    // The magnitude is rounded unsigned and the sign is added afterwards: −2.5 becomes 3, then
    // "−3%". From −0.5 down the magnitude is at least 1, so "−0%" cannot appear.
    const uint32_t whole = saturating_cast<uint32_t>(std::round(negative ? -static_cast<double>(x) : x));
    std::string text = format_percent(code, whole);
    if (negative) text.insert(0, kMinusSign);
    return text;
}

std::string frequency(LanguageCode code, float x) {
    if (x < 0.5f) return std::string(translate_app_text(code, "Off"));
    // The step to kHz is taken on the unrounded value: 999.6 Hz reads 1000 Hz.
    if (x >= 1000.0f) return with_unit(code, format_decimal(code, x / 1000.0f, 2), "kHz");
    // 80 reads "80 Hz" and 1250 reads "1.25 kHz". A NaN fails both comparisons above and ends up
    // here as "nan Hz".
    return with_unit(code, format_decimal(code, x, 0), "Hz");
}

std::string milliseconds(LanguageCode code, float x) {
    // The precision is chosen before rounding, so 9.96 reads "10.0 ms" while 10 reads "10 ms".
    return with_unit(code, format_decimal(code, x, x < 10.0f ? 1 : 0), "ms");
}

}  // namespace

std::string format_decimal(LanguageCode code, float value, int decimals) {
    VELTRANE_CHECK(decimals >= 0 && decimals <= kMaxDecimals);
    // The largest float has 39 digits before the point.
    char buffer[64];
    // With a sign, the point and nine decimals the longest text is 50 characters, so the buffer
    // suffices. `to_chars` ignores the C locale, so the point is always there for the later step
    // to replace.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    VELTRANE_CHECK(error == std::errc{});
    std::string text(buffer, end);
    ui_kit::drop_negative_zero_sign(text);
    return ui_kit::localise_decimal_separator(code, std::move(text));
}

std::string format_level_db(LanguageCode code, float value) {
    // A NaN fails this comparison and comes out as "nan", not as silence.
    if (value <= kSilentLevelDb) return "\u2212\u221E";
    return format_decimal(code, value, 1);
}

std::string format_percent(LanguageCode code, uint32_t value) { return ui_kit::format_integer_localized(code, value); }

std::string format_parameter_value(LanguageCode code, ParamId id, float value) {
    switch (param_spec(id).unit) {
        case ParamUnit::Decibels: return decibels(code, id, value);
        case ParamUnit::Percent: return percent(code, value);
        case ParamUnit::Hertz: return frequency(code, value);
        case ParamUnit::Milliseconds: return milliseconds(code, value);
        case ParamUnit::Ratio: return format_decimal(code, value, 1).append(kRatioSuffix);
        case ParamUnit::Switch: return std::string(translate_app_text(code, value >= 0.5f ? "On" : "Off"));
    }
    // Every known unit returns above, so only a value outside the enum gets here.
    check_failed("unknown parameter unit", __FILE__, __LINE__);
}

}  // namespace veltrane
