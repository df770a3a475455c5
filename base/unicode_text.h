#pragma once
// UTF-8 text handling shared by every layer: well-formedness, stepping through code points, trimming by
// Unicode's White_Space property and Unicode's lower-casing, so a trimmed or lowered name means the same on
// every machine whatever its locale. The tables are the Unicode data's own, carried here so that no library
// (and in particular not the plug-in inside a host) has to load a Unicode library.

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrane {

// What next_code_point and previous_code_point give for bytes that are not well-formed UTF-8.
inline constexpr char32_t kIllFormed = 0xFFFFFFFF;

// The code point starting at `at`, with `at` moved past it; for a byte that does not start a well-formed
// sequence (an overlong form, a surrogate, a value above U+10FFFF, a cut sequence) kIllFormed, with `at`
// moved by one byte. `at` must be below text.size().
char32_t next_code_point(std::string_view text, std::size_t& at);

// The code point ending at `end`, with `end` moved to its first byte; kIllFormed, with `end` moved back by
// one byte, when the bytes before `end` do not end a well-formed sequence. `end` must be above 0.
char32_t previous_code_point(std::string_view text, std::size_t& end);

// Appends the UTF-8 bytes of a code point.
void append_code_point(std::string& out, char32_t c);

// Whether the character has Unicode's White_Space property (tab to carriage return, space, U+0085, no-break
// spaces, the typographic spaces U+2000–U+200A, line and paragraph separators, U+3000).
bool has_white_space_property(char32_t c);

// Whether the bytes are well-formed UTF-8 (no surrogates, no overlong forms).
bool is_valid_utf8(std::string_view text);

// The text without White_Space characters at either end: a view into `text`. Trimming stops at bytes that
// are not valid UTF-8, which stay as they are.
std::string_view trim_white_space(std::string_view text);

// Unicode's full lower-casing without a locale: "Straße" stays, "ÄRGER" becomes "ärger", "İ" becomes "i"
// with a combining dot, and a capital sigma at the end of a word becomes the final sigma. Bytes that are not
// well-formed UTF-8 are kept as they are.
std::string to_lower_case(std::string_view text);

// The text with its ASCII letters lower-cased; every other byte, parts of multi-byte characters among them,
// stays as it is. For matching names and tags that are ASCII by definition.
std::string to_ascii_lower_case(std::string_view text);

// Whether `c` is a C0 or C1 control character or DEL (below U+0020, U+007F to U+009F): never typed text.
constexpr bool is_control_character(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace veltrane
