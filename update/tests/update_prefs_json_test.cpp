/*
 * Pins the text form of the update preferences in both directions: the exact string written for a
 * value, the inputs that read back into it, and the exact message for inputs that are refused.
 * Writing gives an object with its three keys in a fixed order, while reading also takes other key
 * orders, extra keys, an absent `pending` and a three-value array. Two tables drive one assertion
 * loop each, and two tests chain reading and writing to show what a round trip keeps.
 */
#include <gtest/gtest.h>

#include <string>

#include "update/prefs/update_prefs.h"

namespace veltrane::update {
namespace {

TEST(UpdatePrefsJson, WritesCompactKeysInFieldOrder) {
    EXPECT_EQ(write_prefs_json(Prefs{}), R"({"automatic":true,"last_check":0,"pending":null})");
    // The largest 64-bit unsigned value has to come out digit for digit; it lies above 2^53, so a
    // detour through a double would change it.
    EXPECT_EQ(write_prefs_json(Prefs{false, 18'446'744'073'709'551'615u, "0.2.0-beta.1"}),
              R"({"automatic":false,"last_check":18446744073709551615,"pending":"0.2.0-beta.1"})");
    // The quote and the backslash each gain a backslash, so the five characters of the value
    // become seven between the quotes.
    EXPECT_EQ(write_prefs_json(Prefs{true, 5, "a\"b\\c"}), R"({"automatic":true,"last_check":5,"pending":"a\"b\\c"})");
}

struct GoodInput {
    const char* name;
    std::string text;
    Prefs expected;
};

TEST(UpdatePrefsJson, ReadsTheObjectAndTheArrayForm) {
    // Prefs{} means automatic checks on, a last check of 0 and nothing pending. The `automatic`
    // nested inside `y` is false, so that row fails if the reader picks up keys from within a
    // skipped value.
    const GoodInput cases[] = {
        {"written form", R"({"automatic":true,"last_check":0,"pending":null})", Prefs{}},
        {"no pending", R"({"automatic":false,"last_check":5})", Prefs{false, 5, std::nullopt}},
        {"any order", R"({"pending":"0.2.0","last_check":7,"automatic":false})", Prefs{false, 7, "0.2.0"}},
        {"other keys skipped with their values",
         R"({"x":1,"automatic":true,"y":{"z":[1,{"automatic":false}],"w":null},"last_check":0,"pending":null,"v":[]})",
         Prefs{}},
        {"largest u64, exactly", R"({"automatic":true,"last_check":18446744073709551615})",
         Prefs{true, 18'446'744'073'709'551'615u, std::nullopt}},
        {"white space around", " \n\t{ \"automatic\" : true , \"last_check\" : 9 }\r\n", Prefs{true, 9, std::nullopt}},
        {"array form", R"([false,3,"1.0.0"])", Prefs{false, 3, "1.0.0"}},
        {"array form with null", R"([true,0,null])", Prefs{}},
    };
    for (const GoodInput& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Prefs, std::string> read = parse_prefs_json(c.text);
        // Has to come before the dereference below, which needs a result that holds a value.
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(*read, c.expected);
    }
}

TEST(UpdatePrefsJson, WritingBackDropsSkippedKeysAndFillsPending) {
    // Both inputs end in the same text: the absent `pending` becomes an explicit null, and `x` is
    // gone because Prefs has no place to keep it.
    for (const char* text : {R"({"automatic":false,"last_check":5})",
                             R"({"automatic":false,"last_check":5,"pending":null,"x":1})"}) {
        const Result<Prefs, std::string> read = parse_prefs_json(text);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(write_prefs_json(*read), R"({"automatic":false,"last_check":5,"pending":null})");
    }
}

TEST(UpdatePrefsJson, EscapedCharactersOutsideTheBasicPlaneWriteBackAsTheyRead) {
    // The two escapes are one surrogate pair: 0xD83C supplies 0x3C as the upper ten bits and
    // 0xDFB5 supplies 0x3B5 as the lower ten, so the character is 0x10000 + 0xF000 + 0x3B5 =
    // U+1F3B5, four bytes in UTF-8.
    const Result<Prefs, std::string> read =
        parse_prefs_json(R"({"automatic":true,"last_check":0,"pending":"\uD83C\uDFB5 1.2"})");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->pending, std::optional<std::string>("\xF0\x9F\x8E\xB5 1.2"));
    // Compares values and not texts, so the writer may emit either the escapes or the raw bytes.
    const Result<Prefs, std::string> again = parse_prefs_json(write_prefs_json(*read));
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(*again, *read);
}

struct BadInput {
    std::string text;
    std::string message;
};

TEST(UpdatePrefsJson, RefusalsNameTheFaultAndItsPosition) {
    // Columns count from 1 and start again after a newline. A missing field is reported at the
    // closing brace (31 in the first row), a duplicate at the closing quote of the repeated key
    // (44), and a bad number at its last character (`-5` fills columns 32 and 33). A low surrogate
    // on its own is reported one past its escape (46 to 51, so 52), a high one without a partner
    // at its backslash (46).
    const BadInput cases[] = {
        {R"({"last_check":5,"pending":null})", "missing field `automatic` at line 1 column 31"},
        {R"({"automatic":true,"pending":null})", "missing field `last_check` at line 1 column 33"},
        {R"({"automatic":true,"last_check":1,"automatic":false})", "duplicate field `automatic` at line 1 column 44"},
        {"{\"automatic\":true,\n\"last_check\":1,\"pending\":null,\"pending\":null}",
         "duplicate field `pending` at line 2 column 39"},
        {R"([true,0])", "invalid length 2, expected struct Prefs with 3 elements at line 1 column 8"},
        {R"([true,0,null,1])", "trailing characters at line 1 column 14"},
        {R"("automatic")", "invalid type: string \"automatic\", expected struct Prefs at line 1 column 11"},
        {R"(null)", "invalid type: null, expected struct Prefs at line 1 column 4"},
        {R"({"automatic":true,"last_check":0} x)", "trailing characters at line 1 column 35"},
        {R"({"automatic":true,"last_check":0}{})", "trailing characters at line 1 column 34"},
        {R"({"automatic":1,"last_check":0})", "invalid type: number 1, expected a boolean at line 1 column 14"},
        {R"({"automatic":true,"last_check":-5})", "invalid value: number -5, expected u64 at line 1 column 33"},
        {R"({"automatic":true,"last_check":-0})", "invalid value: number -0, expected u64 at line 1 column 33"},
        {R"({"automatic":true,"last_check":1.0})", "invalid type: number 1.0, expected u64 at line 1 column 34"},
        {R"({"automatic":true,"last_check":1e3})", "invalid type: number 1e3, expected u64 at line 1 column 34"},
        {R"({"automatic":true,"last_check":18446744073709551616})",
         "invalid value: number 18446744073709551616, expected u64 at line 1 column 51"},
        {R"({"automatic":true,"last_check":0,"pending":3})", "invalid type: number 3, expected a string at line 1 column 44"},
        {R"({"automatic":true,"last_check":0,"x":[1,}})", "trailing comma at line 1 column 41"},
        {"", "expected value at line 1 column 1"},
        // A lone surrogate escape names no character: refused, so whatever is read can be written back.
        {R"({"automatic":true,"last_check":0,"pending":"v\uDE26"})",
         "lone leading surrogate in hex escape at line 1 column 52"},
        {R"({"automatic":true,"last_check":0,"pending":"v\uDABEx"})",
         "The surrogate pair in string is invalid at line 1 column 46"},
        {R"({"automatic":true,"last_check":0,"\uDC00":1})", "lone leading surrogate in hex escape at line 1 column 41"},
    };
    for (const BadInput& c : cases) {
        const Result<Prefs, std::string> read = parse_prefs_json(c.text);
        ASSERT_FALSE(read.ok()) << c.text;
        EXPECT_EQ(read.error(), c.message) << c.text;
    }
}

}  // namespace
}  // namespace veltrane::update
