#pragma once
// Walking UTF-8 text one character at a time, on base's next_code_point: malformed bytes read as U+FFFD,
// one byte each.

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrane::toolkit {

struct DecodedChar {
    char32_t c = 0;
    size_t length = 0;  // bytes
};

// The character starting at `at` (which must be inside the text).
DecodedChar decode_utf8(std::string_view text, size_t at);

// The whole text as characters, and back.
std::u32string to_utf32(std::string_view text);
void append_utf8(std::string& out, char32_t c);
std::string to_utf8(std::u32string_view text);

}  // namespace veltrane::toolkit
