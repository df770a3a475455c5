/*
 * Reads whole documents into JsonValue trees and checks what the tree keeps: number text, member
 * order, decoded strings and nesting. A second test runs short texts through read_json_value for
 * acceptance or refusal alone.
 */
#include "engine/json/json_value.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

TEST(JsonValueReader, ReadsAnyDocumentKeepingNumberTextAndMemberOrder) {
    const Result<JsonValue, JsonError> read =
        read_json_value(" {\"schemaVersion\": 1e0, \"product\": \"veltrane\", \"list\": [null, true, -0.50, {}],"
                        " \"esc\": \"a\\u00e9\\n\"}\n");
    ASSERT_TRUE(read.ok()) << read.error().text();
    const auto& members = std::get<JsonObject>(read->data);
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].key, "schemaVersion");
    // The text stays "1e0" and is not normalised to 1; -0.50 below likewise keeps its last zero.
    EXPECT_EQ(std::get<JsonNumber>(members[0].value.data).text, "1e0");
    EXPECT_EQ(std::get<std::string>(read->member("product")->data), "veltrane");
    EXPECT_EQ(std::get<std::string>(read->member("esc")->data), "a\xc3\xa9\n");
    EXPECT_EQ(read->member("missing"), nullptr);

    const JsonArray& list = std::get<JsonArray>(read->member("list")->data);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(list[0].is_null());
    EXPECT_EQ(std::get<bool>(list[1].data), true);
    EXPECT_EQ(std::get<JsonNumber>(list[2].data).text, "-0.50");
    EXPECT_TRUE(std::get<JsonObject>(list[3].data).empty());
    EXPECT_EQ(list[1].member("x"), nullptr);  // not an object
}

TEST(JsonValueReader, ScalarsAtTheTopLevel) {
    for (const char* text : {"0", "\"\"", "null", "false", "[]"}) EXPECT_TRUE(read_json_value(text).ok()) << text;
    // Among the refused texts are a leading zero, single quotes, an unquoted key, an unknown
    // escape and a raw control character.
    for (const char* text : {"01", "'a'", "nul", "[1 2]", "{\"a\" 1}", "{1:2}", "\"\\x\"", "\"\x01\""})
        EXPECT_FALSE(read_json_value(text).ok()) << text;
}

}  // namespace
}  // namespace veltrane
