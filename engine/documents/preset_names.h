#pragma once
// The names of personal presets: which names are valid, the white space that is trimmed from them and the
// key under which two names are the same preset name. All of it counts Unicode scalar values on UTF-8 text
// and uses ICU's White_Space property and full lower-case mapping (root locale), so a name means the same on
// every machine whatever its locale.

#include <string>
#include <string_view>

namespace veltrane {

inline constexpr std::size_t kMaxPresetNameCharacters = 56;

// Not empty, no White_Space at either end, at most 56 characters (not bytes), valid UTF-8, and none of the
// control characters, line and paragraph separators or bidirectional controls.
bool is_valid_preset_name(std::string_view name);

// The name without White_Space at either end. Trimming stops at bytes that are not valid UTF-8.
std::string trim_preset_name(std::string_view name);

// The full lower-case mapping of the name as UTF-8: two names with equal keys clash, and the library sorts
// by it bytewise. A name that is not valid UTF-8 is its own key.
std::string preset_name_key(std::string_view name);

}  // namespace veltrane
