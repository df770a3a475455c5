#include "base/unicode_text.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

TEST(UnicodeText, Utf8Validity) {
    struct Case {
        std::string_view bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"de_DE.UTF-8", true},
        {"\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x8E\xB5", true},  // 中文 and a four-byte character
        {"\xFF", false},
        {"\xC0\xAF", false},          // an overlong "/"
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xE4\xB8", false},          // cut short
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << ::testing::PrintToString(c.bytes);
}

TEST(UnicodeText, TrimsWhiteSpaceOfTheUnicodeSetOnly) {
    struct Case {
        std::string_view text;
        std::string_view trimmed;
    };
    const Case cases[] = {
        {"  pt_BR  ", "pt_BR"},
        {"\xC2\xA0\xE3\x80\x80" "de\xE2\x80\xA8\t\n", "de"},  // no-break space, ideographic space, line separator
        {" \t ", ""},
        {"\xE2\x80\x8B" "ja", "\xE2\x80\x8B" "ja"},  // U+200B is not White_Space
        {" \xFF ", "\xFF"},                          // bytes that are not text stop trimming
        {"a b", "a b"},
    };
    for (const Case& c : cases) EXPECT_EQ(trim_white_space(c.text), c.trimmed) << ::testing::PrintToString(c.text);
}

TEST(UnicodeText, AsciiLowerCasingLeavesEveryOtherByteAlone) {
    // "ÄRGER.WAV" and "İ": only the ASCII capitals change, the multi-byte letters keep their bytes.
    EXPECT_EQ(to_ascii_lower_case("\xC3\x84RGER.WAV"), "\xC3\x84rger.wav");
    EXPECT_EQ(to_ascii_lower_case("MIT \xC4\xB0"), "mit \xC4\xB0");
    EXPECT_EQ(to_ascii_lower_case("\xFF@[Z`{"), "\xFF@[z`{");  // the bytes around A-Z stay
}

TEST(UnicodeText, WhiteSpacePropertyIsTheUnicodeSet) {
    // All 25 characters with the property, and neighbours without it.
    const char32_t white[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2005, 0x200A,
                              0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    const char32_t other[] = {0x08, 0x0E, 0x1F, U'a', U',', 0x180E, 0x200B, 0x2060, 0xFEFF, 0x2212, 0x10FFFF};
    for (char32_t c : white) EXPECT_TRUE(has_white_space_property(c)) << std::hex << static_cast<uint32_t>(c);
    for (char32_t c : other) EXPECT_FALSE(has_white_space_property(c)) << std::hex << static_cast<uint32_t>(c);
}

}  // namespace
}  // namespace veltrane
