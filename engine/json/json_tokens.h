#pragma once
// Splits JSON text into its tokens, each with the offset of its last byte, so that the record layer can
// walk a document in text order and place every error exactly. Syntax, nesting depth, UTF-8 and what may
// follow the value are checked here; what the values mean is left to the readers above.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_error.h"

namespace veltrane {

// Arrays and objects of the engine's documents nest at most this deep; the next level is refused. Other
// formats read through this layer pass their own limit.
inline constexpr int kJsonMaxDepth = 127;

enum class JsonTokenKind { BeginObject, EndObject, BeginArray, EndArray, Key, String, Number, True, False, Null };

struct JsonToken {
    JsonTokenKind kind;
    // Of the token's last byte; for a bracket, the bracket itself.
    size_t offset;
    // The unescaped text of a key or string; a number's text exactly as written.
    std::string text;
};

struct JsonTokens {
    // Every token up to the end of the value, or up to the point where the text went wrong.
    std::vector<JsonToken> tokens;
    // The first fault of the text itself: bad syntax, too deep, or something after the value.
    std::optional<JsonError> error;
};

JsonTokens tokenize_json(std::string_view input, int max_depth = kJsonMaxDepth);

}  // namespace veltrane
