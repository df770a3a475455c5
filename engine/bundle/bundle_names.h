#pragma once
// The name rules that the bundle reader and writer share: archive entry paths, assets' original names,
// media types, the two reserved entries and the form of a SHA-256 digest.

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane {

inline constexpr std::string_view kManifestEntry = "manifest.json";
inline constexpr std::string_view kDocumentEntry = "project.json";
inline constexpr uint64_t kMaxMediaTypeBytes = 255;

// A relative path of `limit` bytes or fewer whose "/"-separated parts are all real names, with no "\",
// ":", NUL or control character anywhere.
bool is_safe_entry_path(std::string_view path, uint64_t limit);

// Whether some "/"-separated part of `path` is empty, "." or "..".
bool has_unsafe_component(std::string_view path);

// A plain file name of `limit` bytes or fewer: no separator, ":", NUL or control character, not "." or "..".
bool is_safe_original_name(std::string_view name, uint64_t limit);

bool is_valid_media_type(std::string_view media_type);

// "manifest.json" or "project.json" in any ASCII letter case.
bool is_reserved_entry_name(std::string_view path);

// Exactly 64 hexadecimal digits of either case.
bool is_sha256_hex(std::string_view text);

// The path with ASCII letters lowered: two entries with the same key collide.
std::string entry_key(std::string_view path);

// Whether two texts are equal ignoring ASCII letter case.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace veltrane
