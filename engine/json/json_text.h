#pragma once
// The text of single JSON values as every document of the engine writes them.

#include <string>
#include <string_view>

namespace veltrane {

// The shortest digits that read back as the same 32-bit value: positional when the first significant
// digit's decimal exponent is -6..12 (a whole number ends in ".0"), otherwise "1e-7", "2.5e+13". NaN and
// the infinities are written null.
void append_json_f32(std::string& out, float value);
// The same layout for a 64-bit value, with the shortest digits that read back as that value.
void append_json_f64(std::string& out, double value);

// Between quotation marks; `"` and `\` escaped, \b \f \n \r \t for those controls, \u00xx for the other
// bytes below 0x20; everything else ("/" and non-ASCII included) unchanged.
void append_json_string(std::string& out, std::string_view text);

}  // namespace veltrane
