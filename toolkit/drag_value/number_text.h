#pragma once
// Numbers as the numeric drag widget shows and reads them, locale free. A parser hook replaces the
// reading (for instance to accept a decimal comma); a formatter hook replaces the showing.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::toolkit {

using NumberParser = std::function<std::optional<double>(std::string_view text)>;

// The toolkit's own parser: the whole text as one finite number in C notation ("-1.5", "2e3"). Anything
// else — a comma, spaces, nan, inf, a number beyond the double range — gives none.
std::optional<double> parse_number_text_default(std::string_view text);

// The toolkit's own formatting: the shortest text that reads back as the value, rounded to at most
// `max_decimals` decimals and padded with zeros to at least `min_decimals` (which wins when it is the
// larger); never an exponent.
// Non-finite values show as "NaN", "∞" and "-∞".
std::string format_number_default(double value, int min_decimals, int max_decimals);

}  // namespace veltrane::toolkit
