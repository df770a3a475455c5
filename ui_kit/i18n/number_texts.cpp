#include "ui_kit/i18n/number_texts.h"

#include <string_view>

#include "base/numbers.h"

namespace veltrane::ui_kit {
namespace {

constexpr std::string_view kUnicodeMinus = "\u2212";

// A decimal number as the languages' own numbers are written: parse_number reads a hyphen-minus but not a
// plus, so a leading plus is taken here (and may not be followed by another sign).
bool is_plain_number(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('+') || text.starts_with('-')) return false;
    }
    return parse_number<double>(text).has_value();
}

}  // namespace

std::string localise_decimal_separator(LanguageCode code, std::string text) {
    if (language_row(code).decimal_mark != DecimalMark::Comma) return text;
    const auto point = text.find('.');
    if (point == std::string::npos) return text;
    std::string_view number = text;
    if (number.starts_with(kUnicodeMinus)) number.remove_prefix(kUnicodeMinus.size());
    if (is_plain_number(number)) text[point] = ',';
    return text;
}

std::string format_integer_localized(LanguageCode code, uint64_t value) {
    return format_number(value) + (language_row(code).space_before_percent ? "\u00A0%" : "%");
}

void drop_negative_zero_sign(std::string& text) {
    if (text.size() >= 2 && text.front() == '-' && text.find_first_not_of("0.", 1) == std::string::npos) {
        text.erase(0, 1);
    }
}

}  // namespace veltrane::ui_kit
