#pragma once
// How far a typed text matches the word a confirmation asks for, character by character (Unicode scalar
// values, exact: case-sensitive, nothing trimmed or normalised). Pure; any thread.

#include <cstddef>
#include <string_view>

namespace veltrane::ui_kit {

struct TypedMatch {
    size_t prefix = 0;  // characters equal from the start
    size_t typed = 0;   // characters typed
    size_t token = 0;   // characters of the word
    bool mismatch = false;  // the typed text is not a beginning of the word
    bool complete = false;  // the typed text is the word
};

TypedMatch match_typed_text(std::string_view token, std::string_view typed);

}  // namespace veltrane::ui_kit
