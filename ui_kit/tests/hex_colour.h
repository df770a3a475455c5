#pragma once
// Colours written as the documents write them: "#RRGGBB" (opaque) or "#RRGGBB/AA" (stored bytes with a
// decimal alpha), for tables of expected colours.

#include <cstdlib>
#include <ostream>
#include <string>

#include "toolkit/color.h"

namespace veltrane::ui_kit::testing {

inline toolkit::Color32 hex(const std::string& text) {
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16)); };
    const uint8_t alpha = text.size() > 8 ? static_cast<uint8_t>(std::strtoul(text.substr(8).c_str(), nullptr, 10)) : 255;
    return {byte(1), byte(3), byte(5), alpha};
}

}  // namespace veltrane::ui_kit::testing

namespace veltrane::toolkit {
// Readable failures: colours print as their four stored bytes.
inline void PrintTo(const Color32& c, std::ostream* out) {
    *out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace veltrane::toolkit
