#pragma once
// The audio route: which devices to play through and capture from, and the device buffer size asked
// for, with the one-line text form the application persists it in:
//
//   (input:None,output:Some("Built-in Audio"),frames:512)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane {

struct Route {
    std::optional<std::string> input;   // none: the system's default input device
    std::optional<std::string> output;  // none: the system's default output device
    uint32_t frames = 512;

    friend bool operator==(const Route&, const Route&) = default;
};

// In a name, `"` and `\` get a backslash, line feed, carriage return and tab are \n \r \t, and other
// control characters are \u{hex}; all other bytes are kept.
std::string write_route_text(const Route& route);

// Also accepts a leading "Route", white space between the parts, the fields in any order, unknown
// fields (skipped) and a missing name (absent). None for a missing `frames`, a field given twice, a
// `frames` that is negative or beyond 32 bits, a name that is neither None nor Some("…"), or anything
// but white space after the closing parenthesis.
std::optional<Route> read_route_text(std::string_view text);

}  // namespace veltrane
