#include "toolkit/text/utf8.h"

#include <gtest/gtest.h>

#include "base/unicode_text.h"

namespace veltrane::toolkit {
namespace {

// Every case is read by the toolkit's walker and by base's reader, which must agree: the same character (or
// U+FFFD for base's kIllFormed) and the same step, one byte for anything malformed.
TEST(Utf8, DecodesCharactersAndReadsMalformedBytesAsReplacementLikeBase) {
    struct Case {
        std::string text;
        char32_t c;
        size_t length;
    };
    const Case cases[] = {
        {"A", U'A', 1},
        {std::string(1, '\0'), U'\0', 1},
        {"ж", U'ж', 2},
        {"中", U'中', 3},
        {"😀", U'\U0001F600', 4},
        {"\xED\x9F\xBF", U'\uD7FF', 3},            // last before the surrogates
        {"\xEF\xBF\xBF", U'\uFFFF', 3},            // a noncharacter is still well-formed
        {"\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},    // the last code point
        {"\xE4\xB8", U'\uFFFD', 1},                // truncated
        {"\xF0\x9F\x98", U'\uFFFD', 1},            // truncated four-byte form
        {"\xC3" "A", U'\uFFFD', 1},                // lead followed by ASCII
        {"\xE4\xB8" "A", U'\uFFFD', 1},            // third byte not a continuation
        {"\xC0\xAF", U'\uFFFD', 1},                // overlong
        {"\xC1\xBF", U'\uFFFD', 1},                // overlong
        {"\xE0\x80\xAF", U'\uFFFD', 1},            // overlong three-byte form
        {"\xF0\x80\x80\xAF", U'\uFFFD', 1},        // overlong four-byte form
        {"\xED\xA0\x80", U'\uFFFD', 1},            // surrogate
        {"\xED\xBF\xBF", U'\uFFFD', 1},            // last surrogate
        {"\xF4\x90\x80\x80", U'\uFFFD', 1},        // beyond U+10FFFF
        {"\xF5\x80\x80\x80", U'\uFFFD', 1},        // lead that can only go beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", U'\uFFFD', 1},    // five-byte form
        {"\xFE", U'\uFFFD', 1},
        {"\xFF", U'\uFFFD', 1},
        {"\x80", U'\uFFFD', 1},                    // lone continuation byte
        {"\xBF\x80", U'\uFFFD', 1},
    };
    for (const Case& c : cases) {
        const DecodedChar decoded = decode_utf8(c.text, 0);
        EXPECT_EQ(decoded.c, c.c) << c.text;
        EXPECT_EQ(decoded.length, c.length) << c.text;
        size_t at = 0;
        const char32_t base = next_code_point(c.text, at);
        EXPECT_EQ(base == kIllFormed ? U'\uFFFD' : base, c.c) << c.text;
        EXPECT_EQ(at, c.length) << c.text;
    }
}

TEST(Utf8, MalformedBytesInsideTextEachBecomeOneReplacement) {
    EXPECT_EQ(to_utf32("a\xE4\xB8" "b\xFF中"), U"a\uFFFD\uFFFDb\uFFFD中");
    EXPECT_EQ(to_utf8(U"a\uFFFD中"), "a\xEF\xBF\xBD中");
    EXPECT_EQ(to_utf8(std::u32string(1, char32_t{0xD800})), "\xEF\xBF\xBD") << "a surrogate is never written";
}

}  // namespace
}  // namespace veltrane::toolkit
