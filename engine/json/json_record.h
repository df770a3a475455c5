#pragma once
// The shapes every record of the engine's documents may take when read: an object with the record's
// keys in any order, or an array of the member values in table order; and the fixed-length arrays
// inside records. The messages name keys, lengths and records exactly as the documents' users see them.

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#include "engine/json/json_cursor.h"

namespace veltrane {

struct JsonField {
    std::string_view key;
    // Reads the member's value into its place in the record.
    std::function<bool(JsonCursor&)> read;
    // A missing optional key leaves its member empty (as null would).
    bool optional = false;
};

// What the object form does with a key that is not one of the record's: the engine's documents refuse it
// ("unknown field"); a record that other versions of the program may extend skips it with its value.
enum class UnknownKeys { Refuse, Skip };

// `name` is the record's name in messages ("Patch" gives "struct Patch"); `fields` in table order.
bool read_json_record(JsonCursor& in, std::string_view name, std::span<const JsonField> fields,
                      UnknownKeys unknown_keys = UnknownKeys::Refuse);

// An array of exactly `length` elements, each read by `read_element` with its index.
bool read_json_fixed_array(JsonCursor& in, size_t length,
                           const std::function<bool(JsonCursor&, size_t)>& read_element);

}  // namespace veltrane
