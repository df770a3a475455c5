#pragma once
// UTF-8 text checks shared by every layer: well-formedness, and trimming by Unicode's White_Space property
// (ICU's `u_isUWhiteSpace`), so a trimmed name or tag means the same on every machine whatever its locale.

#include <string_view>

namespace veltrane {

// Whether the character has Unicode's White_Space property (tab to carriage return, space, U+0085, no-break
// spaces, the typographic spaces U+2000–U+200A, line and paragraph separators, U+3000).
bool has_white_space_property(char32_t c);

// Whether the bytes are well-formed UTF-8 (no surrogates, no overlong forms).
bool is_valid_utf8(std::string_view text);

// The text without White_Space characters at either end: a view into `text`. Trimming stops at bytes that
// are not valid UTF-8, which stay as they are.
std::string_view trim_white_space(std::string_view text);

}  // namespace veltrane
