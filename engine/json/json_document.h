#pragma once
// Reading a whole document: the bytes must hold exactly one JSON value, the record that `read_record`
// (a reader of JsonCursor and T) builds, nested at most `max_depth` levels. The first error in text order wins.

#include <string_view>

#include "base/check.h"
#include "base/result.h"
#include "engine/json/json_cursor.h"
#include "engine/json/json_tokens.h"

namespace veltrane {

template <typename T, typename ReadRecord>
Result<T, JsonError> read_json_document(std::string_view text, ReadRecord read_record, int max_depth = kJsonMaxDepth) {
    const JsonTokens tokens = tokenize_json(text, max_depth);
    JsonCursor in(text, tokens);
    T record{};
    if (!read_record(in, record)) return fail(*in.error());
    VELTRANE_CHECK(in.at_end());
    if (tokens.error) return fail(*tokens.error);  // something after the value
    return record;
}

}  // namespace veltrane
