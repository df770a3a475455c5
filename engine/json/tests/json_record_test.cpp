/*
 * Checks how a record reader treats keys it does not know, by reading a two-field Pair with such
 * keys either skipped or refused. read_pair binds each field name to a lambda that stores into the
 * Pair and passes the table to read_json_record. The tests compare the stored values on success
 * and the whole error text, position included, on failure.
 */
#include "engine/json/json_record.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/json/json_document.h"
#include "engine/json/json_scalars.h"

namespace veltrane {
namespace {

struct Pair {
    bool flag = false;
    uint64_t count = 0;
};

Result<Pair, JsonError> read_pair(std::string_view text, UnknownKeys unknown_keys) {
    return read_json_document<Pair>(text, [unknown_keys](JsonCursor& in, Pair& pair) {
        const std::array<JsonField, 2> fields{{
            {"flag", [&](JsonCursor& c) { return read_json_bool(c, pair.flag); }},
            {"count", [&](JsonCursor& c) { return read_json_unsigned(c, pair.count); }},
        }};
        return read_json_record(in, "Pair", fields, unknown_keys);
    });
}

TEST(JsonRecordUnknownKeys, SkippedWithTheirWholeValueWhenTheRecordAllowsIt) {
    // The skipped `a` holds a `flag` and a `count` of its own; reading true and 3 shows that
    // nested keys do not reach the Pair.
    const std::string text =
        R"({"a":{"flag":false,"b":[1,[2,{"count":9}]]},"flag":true,"c":[],"d":{},"count":3,"e":"x","f":null})";
    const Result<Pair, JsonError> read = read_pair(text, UnknownKeys::Skip);
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_TRUE(read->flag);
    EXPECT_EQ(read->count, 3u);
    EXPECT_EQ(read_pair(text, UnknownKeys::Refuse).error().text(),
              "unknown field `a`, expected `flag` or `count` at line 1 column 4");
}

TEST(JsonRecordUnknownKeys, SkippingKeepsEveryOtherRule) {
    // Columns count from 1: the repeated `flag` is reported at the closing quote of its second
    // key, the trailing comma at the `}` behind it. In the last case the only `}` closes `x`, so
    // the error falls one past the 34 characters.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"x":1,"flag":true,"flag":true,"count":1})", "duplicate field `flag` at line 1 column 25"},
        {R"({"x":[1,2],"flag":true})", "missing field `count` at line 1 column 23"},
        {R"({"x":[1,}],"flag":true,"count":1})", "trailing comma at line 1 column 9"},
        {R"({"x":{"y":1,"flag":true,"count":1})", "Missing a comma or '}' after an object member at line 1 column 35"},
    };
    for (const auto& [text, message] : cases) {
        const Result<Pair, JsonError> read = read_pair(text, UnknownKeys::Skip);
        ASSERT_FALSE(read.ok()) << text;
        EXPECT_EQ(read.error().text(), message) << text;
    }
}

}  // namespace
}  // namespace veltrane
