#include "toolkit/text/utf8.h"

#include <gtest/gtest.h>

namespace veltrane::toolkit {
namespace {

TEST(Utf8, DecodesCharactersAndReadsMalformedBytesAsReplacement) {
    struct Case {
        std::string text;
        char32_t c;
        size_t length;
    };
    const Case cases[] = {
        {"A", U'A', 1},
        {"ж", U'ж', 2},
        {"中", U'中', 3},
        {"😀", U'\U0001F600', 4},
        {"\xE4\xB8", U'\uFFFD', 1},          // truncated
        {"\xC0\xAF", U'\uFFFD', 1},          // overlong
        {"\xED\xA0\x80", U'\uFFFD', 1},      // surrogate
        {"\xF4\x90\x80\x80", U'\uFFFD', 1},  // beyond U+10FFFF
        {"\x80", U'\uFFFD', 1},              // lone continuation byte
    };
    for (const Case& c : cases) {
        const DecodedChar decoded = decode_utf8(c.text, 0);
        EXPECT_EQ(decoded.c, c.c) << c.text;
        EXPECT_EQ(decoded.length, c.length) << c.text;
    }
}

}  // namespace
}  // namespace veltrane::toolkit
