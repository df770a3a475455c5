#pragma once
// Walking UTF-8 text one character at a time. Malformed bytes read as U+FFFD, one byte each.

#include <cstddef>
#include <string_view>

namespace veltrane::toolkit {

struct DecodedChar {
    char32_t c = 0;
    size_t length = 0;  // bytes
};

// The character starting at `at` (which must be inside the text).
DecodedChar decode_utf8(std::string_view text, size_t at);

}  // namespace veltrane::toolkit
