/*
 * Decides whether names found in a bundle are acceptable, by byte tests on the text alone, without
 * touching the file system. The checks for entry paths and original names share the same character
 * tests; they differ in that a path may contain "/", and its parts are then examined one by one.
 * Reserved names are recognised on the lowered key from entry_key, which callers can also use to
 * find colliding entries.
 */
#include "engine/bundle/bundle_names.h"

#include <algorithm>

#include "base/unicode_text.h"

namespace veltrane {
namespace {

// Code points below 32 and from 127 to 159; the latter are the two-byte UTF-8 sequences C2 80 to C2 9F.
bool has_control_character(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 32 || byte == 127) return true;
        if (byte == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

bool has_any_of(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

// The length is given explicitly because a view built from the pointer alone would stop at the NUL
// and lose it from the set.
constexpr std::string_view kBackslashColonNul{"\\:\0", 3};

}  // namespace

bool has_unsafe_component(std::string_view path) {
    size_t start = 0;
    while (true) {
        // When no "/" is left, find returns npos and min turns it into the size, which marks the
        // last part. "a//b" yields "a" and then an empty part, so the answer is true; an empty
        // path gives true at once.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return true;
        if (end == path.size()) return false;
        start = end + 1;
    }
}

bool is_safe_entry_path(std::string_view path, uint64_t limit) {
    if (path.empty() || path.size() > limit) return false;
    if (path.front() == '/' || path.back() == '/') return false;
    if (has_any_of(path, kBackslashColonNul) || has_control_character(path)) return false;
    // No component may be empty, so a relative path stays below the bundle's root.
    return !has_unsafe_component(path);
}

bool is_safe_original_name(std::string_view name, uint64_t limit) {
    if (name.empty() || name.size() > limit || name == "." || name == "..") return false;
    return !has_any_of(name, "/") && !has_any_of(name, kBackslashColonNul) && !has_control_character(name);
}

bool is_valid_media_type(std::string_view media_type) {
    return !media_type.empty() && media_type.size() <= kMaxMediaTypeBytes && !has_control_character(media_type);
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && to_ascii_lower_case(a) == to_ascii_lower_case(b);
}

bool is_reserved_entry_name(std::string_view path) {
    const std::string key = entry_key(path);
    return key == kManifestEntry || key == kDocumentEntry;
}

bool is_sha256_hex(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

std::string entry_key(std::string_view path) { return to_ascii_lower_case(path); }

}  // namespace veltrane
