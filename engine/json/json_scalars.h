#pragma once
// Readers of single JSON values into record members. Each takes the next value from the cursor and
// answers false (with the cursor's error set) when it is not what the member holds.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json_cursor.h"

namespace veltrane {

// Any JSON number: an integer converts directly, any other number is read as a 64-bit float and rounded
// to 32 bits (beyond the 32-bit range it becomes an infinity).
bool read_json_f32(JsonCursor& in, float& out);

// A JSON integer of at most `max`; `expected` names the width in the message ("u8", "u16", ...).
bool read_json_unsigned(JsonCursor& in, uint64_t max, std::string_view expected, uint64_t& out);

template <typename T>
bool read_json_unsigned(JsonCursor& in, T& out) {
    static_assert(std::numeric_limits<T>::is_integer && !std::numeric_limits<T>::is_signed);
    static constexpr std::string_view kNames[] = {"u8", "u16", "u32", "u64"};
    constexpr size_t width_index = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3;
    uint64_t value = 0;
    if (!read_json_unsigned(in, std::numeric_limits<T>::max(), kNames[width_index], value)) return false;
    out = static_cast<T>(value);
    return true;
}

bool read_json_bool(JsonCursor& in, bool& out);
bool read_json_string(JsonCursor& in, std::string& out);

// null gives none; anything else goes to `read_value`.
template <typename T, typename ReadValue>
bool read_json_optional(JsonCursor& in, std::optional<T>& out, ReadValue read_value) {
    const JsonToken* token = in.peek();
    if (!token) return false;
    if (token->kind == JsonTokenKind::Null) {
        in.next();
        out.reset();
        return true;
    }
    T value{};
    if (!read_value(in, value)) return false;
    out = std::move(value);
    return true;
}

// The 32-bit float of a JSON number's text (already checked by the tokeniser).
float json_number_to_f32(std::string_view text);

}  // namespace veltrane
