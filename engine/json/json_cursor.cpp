/*
 * Moves through a token list by index while holding at most one error. Reading goes through peek,
 * so once an error is set next and skip_value fail as well and the index stays put. A fault of the
 * text itself is taken over only when a reader has used up the tokens, which lets an earlier error
 * from a reader win.
 */
#include "engine/json/json_cursor.h"

#include "base/check.h"
#include "engine/json/json_text.h"

namespace veltrane {

const JsonToken* JsonCursor::peek() {
    if (error_) return nullptr;
    if (index_ < tokens_.tokens.size()) return &tokens_.tokens[index_];
    // The readers never look past a complete value, so tokens run out only where the text broke off.
    VELTRANE_CHECK(tokens_.error.has_value());
    error_ = tokens_.error;
    return nullptr;
}

const JsonToken* JsonCursor::next() {
    const JsonToken* token = peek();
    if (token) ++index_;
    return token;
}

// Must start at the first token of a value. A scalar leaves the depth at 0 and ends the loop after
// one token; [1,[2]] runs through depths 1, 1, 2, 2, 1, 0.
bool JsonCursor::skip_value() {
    int depth = 0;
    do {
        const JsonToken* token = next();
        if (!token) return false;
        switch (token->kind) {
        case JsonTokenKind::BeginObject:
        case JsonTokenKind::BeginArray: ++depth; break;
        case JsonTokenKind::EndObject:
        case JsonTokenKind::EndArray: --depth; break;
        default: break;  // a scalar, or a key inside the value
        }
    } while (depth > 0);
    return true;
}

bool JsonCursor::fail_at(const JsonToken& token, std::string message) {
    // A later failure keeps the first message and position.
    if (!error_) error_ = json_error_at(input_, token.offset, std::move(message));
    return false;
}

bool JsonCursor::fail_invalid_type(const JsonToken& token, std::string_view expected) {
    return fail_at(token, "invalid type: " + describe_json_token(token) + ", expected " + std::string(expected));
}

std::string describe_json_token(const JsonToken& token) {
    switch (token.kind) {
    case JsonTokenKind::String:
    case JsonTokenKind::Key: {
        std::string text = "string ";
        append_json_string(text, token.text);
        return text;
    }
    case JsonTokenKind::Number: return "number " + token.text;
    case JsonTokenKind::True: return "boolean true";
    case JsonTokenKind::False: return "boolean false";
    case JsonTokenKind::Null: return "null";
    case JsonTokenKind::BeginArray:
    case JsonTokenKind::EndArray: return "array";
    case JsonTokenKind::BeginObject:
    case JsonTokenKind::EndObject: return "object";
    }
    return "value";
}

}  // namespace veltrane
