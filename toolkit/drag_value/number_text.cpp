/*
 * Converts between doubles and plain decimal text without consulting the locale. Formatting starts
 * from the shortest fixed text that identifies the value, counts its decimals, and prints again
 * only when that count falls outside the wanted bounds.
 */
#include "toolkit/drag_value/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/numbers.h"

namespace veltrane::toolkit {
namespace {

constexpr int kMaxDecimals = 17;

int decimals_of(std::string_view text) {
    const size_t point = text.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// Fixed notation; 400 bytes hold any double with up to 17 decimals.
std::string to_fixed(double value, std::optional<int> precision) {
    char buffer[400];
    const auto result = precision ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, *precision)
                                  : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::optional<double> parse_number_text_default(std::string_view text) { return parse_number<double>(text); }

std::string format_number_default(double value, int min_decimals, int max_decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "\u221E" : "-\u221E";
    min_decimals = std::clamp(min_decimals, 0, kMaxDecimals);
    // Raising the upper bound to the lower one lets the minimum win: 5.0 with bounds 3 and 1
    // becomes "5.000".
    max_decimals = std::clamp(std::max(max_decimals, min_decimals), 0, kMaxDecimals);
    std::string text = to_fixed(value, std::nullopt);
    const int decimals = decimals_of(text);
    if (decimals > max_decimals) {
        // Prints from the double again instead of cutting the shortest text, so rounding works on
        // the exact value: 2.675 at two decimals gives "2.67".
        text = to_fixed(value, max_decimals);
        // Rounding may leave trailing zeros beyond the fewest decimals wanted.
        while (decimals_of(text) > min_decimals && text.back() == '0') text.pop_back();
        // With a minimum of 0, 1.999 at two decimals goes from "2.00" to "2." in the loop and
        // loses its point here.
        if (text.back() == '.') text.pop_back();
    } else if (decimals < min_decimals) {
        text = to_fixed(value, min_decimals);
    }
    // A negative value that rounds to zero shows as zero.
    if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    return text;
}

}  // namespace veltrane::toolkit
