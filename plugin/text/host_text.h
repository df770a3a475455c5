#pragma once
// The two writers of every text the plug-in hands to a host in a fixed-size field. Both clear the whole field
// first and always leave it terminated, so a host never sees stale bytes or a run-on text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::plugin {

// Writes UTF-8 `text` as UTF-16 into a field of `capacity` units (128 for a String128). Characters are written
// whole, a surrogate pair never split, while they leave room for the final zero unit; the first character that
// does not fit ends the copy. Malformed UTF-8 is written as U+FFFD. Returns the number of units written.
std::size_t copy_to_string128(std::string_view text, char16_t* field, std::size_t capacity);

// Writes ASCII `text` into a field of `size` bytes: at most size - 1 bytes of it, then zeros to the end.
// A field of size 0 is not touched.
void copy_to_char8_field(std::string_view text, char* field, std::size_t size);

// Reads a zero-terminated UTF-16 text from a host as characters: nothing when no zero unit comes within the
// first `capacity` units or the text holds a lone surrogate.
std::optional<std::u32string> read_host_text(const char16_t* text, std::size_t capacity);

}  // namespace veltrane::plugin
