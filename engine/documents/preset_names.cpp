/*
 * Judges a name in one forward pass over its code points, keeping only a running count and the
 * first and last characters, so outer white space is refused here rather than trimmed; callers
 * that want it accepted trim first.
 */
#include "engine/documents/preset_names.h"

#include "base/unicode_text.h"

namespace veltrane {
namespace {

bool is_forbidden_character(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

bool is_valid_preset_name(std::string_view name) {
    if (name.empty()) return false;
    std::size_t characters = 0;
    char32_t first = 0, last = 0;
    for (std::size_t i = 0; i < name.size();) {
        const char32_t c = next_code_point(name, i);
        if (c == kIllFormed || is_forbidden_character(c)) return false;
        // The count is in code points, so 56 two-byte letters (112 bytes) pass and a 57th
        // character stops the scan.
        if (++characters > kMaxPresetNameCharacters) return false;
        if (characters == 1) first = c;
        last = c;
    }
    return !has_white_space_property(first) && !has_white_space_property(last);
}

std::string trim_preset_name(std::string_view name) { return std::string(trim_white_space(name)); }

std::string preset_name_key(std::string_view name) {
    if (!is_valid_utf8(name)) return std::string(name);
    return to_lower_case(name);
}

}  // namespace veltrane
