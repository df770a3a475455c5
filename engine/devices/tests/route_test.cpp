/*
 * Checks write_route_text and read_route_text against each other and against fixed text. The round
 * trips start from Route values, while the reader tests start from literal text, both lenient and
 * malformed. Whole Route values are compared with ==, so a field read wrongly fails its case, and
 * the text streamed into the loops' checks names that case.
 */
#include "engine/devices/route.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

TEST(RouteText, DefaultRouteAndARoundTrip) {
    EXPECT_EQ(write_route_text(Route{}), "(input:None,output:None,frames:512)");

    // The name holds a colon, parentheses and a comma, which are also the record's own
    // punctuation. It reads back whole only because the reader treats the quoted part as one unit.
    const Route route{std::nullopt, "USB Audio CODEC: Analog (hw:1,0)", 256};
    const std::string text = write_route_text(route);
    EXPECT_EQ(text, "(input:None,output:Some(\"USB Audio CODEC: Analog (hw:1,0)\"),frames:256)");
    const std::optional<Route> read = read_route_text(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, route);
    EXPECT_EQ(write_route_text(*read), text);
}

TEST(RouteText, NamesWithQuotesBackslashesAndControlsSurvive) {
    // The explicit length 14 keeps the embedded \0 from ending the string at "nul": 3 + 1 + 4 + 1
    // + 1 + 3 + 1 characters.
    const std::string names[] = {
        "say \"hi\"", "C:\\dev\\out", "line\nbreak\r\ttab", std::string("nul\0bell\a del\x7f", 14), "caf\xc3\xa9 )(,:",
    };
    for (const std::string& name : names) {
        // The added "2" makes the two names differ, so swapped input and output would fail the
        // comparison.
        const Route route{name, name + "2", 1024};
        const std::string text = write_route_text(route);
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        const std::optional<Route> read = read_route_text(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(*read, route) << text;
    }
    EXPECT_EQ(write_route_text({"a\"b\\c\n\x01", std::nullopt, 64}),
              "(input:Some(\"a\\\"b\\\\c\\n\\u{1}\"),output:None,frames:64)");
}

TEST(RouteText, ReaderAcceptsTheLenientForms) {
    struct Case {
        const char* text;
        Route route;
    };
    // Absent input and output read as None, fields come in any order and unknown fields are
    // skipped with their nested groups. The ")" inside quotes must not close its group. 4294967295
    // is the largest 32-bit value; one more is refused below.
    const Case cases[] = {
        {"Route(input:None,output:None,frames:512)", {std::nullopt, std::nullopt, 512}},
        {" Route ( frames : 128 ,\n output : Some ( \"Out\" ) , input:None ) \n", {std::nullopt, "Out", 128}},
        {"(frames:300)", {std::nullopt, std::nullopt, 300}},  // normalising is the application's job
        {"(frames:0,output:Some(\"x\"))", {std::nullopt, "x", 0}},
        {"(frames:4294967295)", {std::nullopt, std::nullopt, 4294967295u}},
        {"(input:Some(\"\\u{1F3B5}\"),frames:512)", {"\xf0\x9f\x8e\xb5", std::nullopt, 512}},
        {"(latency:12.5e-3,input:None,frames:64,flags:[1,(2,\")\"),[]],mode:Some((a,b)),on:true,tag:\"t\","
         "off:None,n:-3)",
         {std::nullopt, std::nullopt, 64}},
    };
    for (const Case& c : cases) {
        const std::optional<Route> read = read_route_text(c.text);
        // ASSERT stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(*read, c.route) << c.text;
    }
}

TEST(RouteText, ReaderRefuses) {
    // U+D800 is a surrogate and 110000 lies one past the last code point, 10FFFF, so neither
    // escape names a character.
    const char* cases[] = {
        "(input:None,output:None)",                          // no frames
        "(input:None,output:None,frames:512,frames:512)",    // a field twice
        "(input:None,input:None,frames:512)",
        "(frames:-1)",
        "(frames:4294967296)",
        "(frames:+5)",
        "(frames:5.0)",
        "(input:\"Out\",frames:512)",                        // a name needs Some(…)
        "(input:Some(Out),frames:512)",
        "(input:Some(\"Out\"frames:512)",
        "(input:Null,frames:512)",
        "(frames:512) x",                                    // text after the record
        "(frames:512)(frames:512)",
        "(frames:512",
        "(frames:512,)",
        "frames:512",
        "Routes(frames:512)",
        "(input:Some(\"\\q\"),frames:512)",                  // an escape the writer never makes
        "(input:Some(\"\\u{D800}\"),frames:512)",
        "(input:Some(\"\\u{110000}\"),frames:512)",
        "(input:Some(\"\\u{}\"),frames:512)",
        "(input:Some(\"open),frames:512)",
        "(other:[1,2),frames:512)",                          // unbalanced group
        "(other:Unknown,frames:512)",
        "",
    };
    for (const char* text : cases) EXPECT_FALSE(read_route_text(text).has_value()) << text;
}

}  // namespace
}  // namespace veltrane
