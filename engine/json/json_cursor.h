#pragma once
// Walks the tokens of one JSON document for the record readers. The first error sticks: readers report
// it with `fail_at` and return false, and the document reader hands it out. A reader that runs out of
// tokens meets the fault that cut the text short, so errors always come in text order.

#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json_tokens.h"

namespace veltrane {

class JsonCursor {
public:
    JsonCursor(std::string_view input, const JsonTokens& tokens) : input_(input), tokens_(tokens) {}

    // The next token; null when the text ends early (the text's own fault becomes the error).
    const JsonToken* peek();
    const JsonToken* next();
    // Passes over the next value whole, nested arrays and objects included.
    bool skip_value();

    // Records `message` at the token's position and returns false.
    bool fail_at(const JsonToken& token, std::string message);
    // Records "invalid type: {found}, expected {expected}" at the token and returns false.
    bool fail_invalid_type(const JsonToken& token, std::string_view expected);

    // Whether every token was used; the document reader checks this before the text's trailing fault.
    bool at_end() const { return index_ == tokens_.tokens.size(); }
    const std::optional<JsonError>& error() const { return error_; }

private:
    std::string_view input_;
    const JsonTokens& tokens_;
    size_t index_ = 0;
    std::optional<JsonError> error_;
};

// How an error names the value it found: `string "…"`, `number 1.5`, `boolean true`, `null`, `array`
// or `object`.
std::string describe_json_token(const JsonToken& token);

}  // namespace veltrane
