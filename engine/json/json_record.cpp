/*
 * Reads a record from the cursor by way of a field table: the opening token picks the object or
 * the array form, and each matched field's read function is left to consume its value. The first
 * failure returns false at once, with the cursor holding the error, and fields read before it stay
 * written. Both array readers share the same checks for too few and too many elements.
 */
#include "engine/json/json_record.h"

#include <string>
#include <vector>

namespace veltrane {
namespace {

// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string expected_keys(std::span<const JsonField> fields) {
    std::string text = fields.size() > 2 ? "one of " : "";
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) text += fields.size() == 2 ? " or " : ", ";
        text.append("`").append(fields[i].key).append("`");
    }
    return text;
}

bool read_object_form(JsonCursor& in, std::span<const JsonField> fields, UnknownKeys unknown_keys) {
    // One flag for each table entry, used both to refuse a repeated key and to find missing ones
    // at the closing brace.
    std::vector<bool> seen(fields.size(), false);
    for (;;) {
        const JsonToken* token = in.next();
        if (!token) return false;
        if (token->kind == JsonTokenKind::EndObject) {
            // Missing fields are looked for in table order, so the first absent required one is
            // named, at the position of the closing brace.
            for (size_t i = 0; i < fields.size(); ++i)
                if (!seen[i] && !fields[i].optional)
                    return in.fail_at(*token, "missing field `" + std::string(fields[i].key) + "`");
            return true;
        }
        size_t index = 0;
        while (index < fields.size() && fields[index].key != token->text) ++index;
        if (index == fields.size()) {
            if (unknown_keys == UnknownKeys::Skip) {
                // The value must go too, or the next pass of the loop would take its tokens for
                // keys. Skipped keys are not tracked, so a repeated one passes.
                if (!in.skip_value()) return false;
                continue;
            }
            return in.fail_at(*token, "unknown field `" + token->text + "`, expected " + expected_keys(fields));
        }
        if (seen[index]) return in.fail_at(*token, "duplicate field `" + token->text + "`");
        seen[index] = true;
        if (!fields[index].read(in)) return false;
    }
}

// After the last expected element only the closing bracket may come.
bool expect_array_end(JsonCursor& in) {
    const JsonToken* token = in.next();
    if (!token) return false;
    if (token->kind != JsonTokenKind::EndArray) return in.fail_at(*token, "trailing characters");
    return true;
}

// Stops at a closing bracket where element `index` should be, naming how many came.
bool element_present(JsonCursor& in, size_t index, const std::string& expectation) {
    // Peeks so that the element's own reader still finds this token.
    const JsonToken* token = in.peek();
    if (!token) return false;
    if (token->kind == JsonTokenKind::EndArray)
        return in.fail_at(*token, "invalid length " + std::to_string(index) + ", expected " + expectation);
    return true;
}

// The optional flag plays no part here: with three fields, an array of two values fails with
// "invalid length 2", even if the third field is optional.
bool read_array_form(JsonCursor& in, std::string_view name, std::span<const JsonField> fields) {
    const std::string expectation =
        "struct " + std::string(name) + " with " + std::to_string(fields.size()) + " elements";
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!element_present(in, i, expectation)) return false;
        if (!fields[i].read(in)) return false;
    }
    return expect_array_end(in);
}

}  // namespace

bool read_json_record(JsonCursor& in, std::string_view name, std::span<const JsonField> fields,
                      UnknownKeys unknown_keys) {
    const JsonToken* token = in.next();
    if (!token) return false;
    if (token->kind == JsonTokenKind::BeginObject) return read_object_form(in, fields, unknown_keys);
    if (token->kind == JsonTokenKind::BeginArray) return read_array_form(in, name, fields);
    return in.fail_invalid_type(*token, "struct " + std::string(name));
}

bool read_json_fixed_array(JsonCursor& in, size_t length,
                           const std::function<bool(JsonCursor&, size_t)>& read_element) {
    const std::string expectation = "an array of length " + std::to_string(length);
    const JsonToken* token = in.next();
    if (!token) return false;
    if (token->kind != JsonTokenKind::BeginArray) return in.fail_invalid_type(*token, expectation);
    for (size_t i = 0; i < length; ++i) {
        if (!element_present(in, i, expectation)) return false;
        if (!read_element(in, i)) return false;
    }
    return expect_array_end(in);
}

}  // namespace veltrane
