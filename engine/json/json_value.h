#pragma once
// Any JSON value, for readers that look at a document before they know its record (a bundle's header
// check reads "product" and "schemaVersion" this way). Numbers keep their text; members keep their order.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"
#include "engine/json/json_error.h"

namespace veltrane {

struct JsonValue;
struct JsonMember;

struct JsonNumber {
    std::string text;  // exactly as written
    friend bool operator==(const JsonNumber&, const JsonNumber&) = default;
};
using JsonArray = std::vector<JsonValue>;
using JsonObject = std::vector<JsonMember>;

struct JsonValue {
    std::variant<std::monostate, bool, JsonNumber, std::string, JsonArray, JsonObject> data;

    bool is_null() const { return std::holds_alternative<std::monostate>(data); }
    // The first member named `key` of an object; null for a missing key or a value that is no object.
    const JsonValue* member(std::string_view key) const;

    friend bool operator==(const JsonValue&, const JsonValue&) = default;
};

struct JsonMember {
    std::string key;
    JsonValue value;
    friend bool operator==(const JsonMember&, const JsonMember&) = default;
};

// Reads exactly one value; nesting deeper than 127 levels fails with "recursion limit exceeded".
Result<JsonValue, JsonError> read_json_value(std::string_view text);

}  // namespace veltrane
