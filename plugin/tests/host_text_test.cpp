/*
 * Checks the two functions that copy text into fixed-size fields, one converting UTF-8 to UTF-16
 * units and one copying bytes. Each table case fills a field of exactly the stated size with a
 * non-zero marker, runs the copy, then compares the front with the expected text and the rest with
 * zero. The marker makes a unit that the copy skipped show up as a failure. Separate tests pass a
 * size of zero and check that a guard value survives.
 */
#include "plugin/text/host_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace veltrane::plugin {
namespace {

constexpr char16_t kUntouched = 0xBEEF;

struct String128Case {
    const char* name;
    std::string text;
    std::size_t capacity;
    std::u16string expected;  // the units written; the rest of the field must be zero
};

std::u16string repeated(char16_t unit, std::size_t count) { return std::u16string(count, unit); }

TEST(CopyToString128, WritesWholeCharactersAndAlwaysTerminates) {
    // U+1F3A7 takes two units. After 126 letters only unit 126 is free before the closing zero, so
    // the pair is dropped whole; after 125 it takes units 125 and 126. Malformed input gives one
    // U+FFFD per rejected byte: E2 82 gives two, ED A0 80 gives three.
    const String128Case cases[] = {
        {"ascii", "Output Gain", 128, u"Output Gain"},
        {"empty text", "", 128, u""},
        {"two- and three-byte characters", "Über € Ж", 128, u"Über € Ж"},
        {"pair outside the basic plane", "x\U0001F3A7y", 128, u"x\U0001F3A7y"},
        {"200 characters cut to 127", std::string(200, 'a'), 128, repeated(u'a', 127)},
        {"pair that would fill the last unit is left out", std::string(126, 'a') + "\U0001F3A7", 128,
         repeated(u'a', 126)},
        {"pair that just fits", std::string(125, 'a') + "\U0001F3A7", 128, repeated(u'a', 125) + u"\U0001F3A7"},
        {"capacity of one unit holds only the zero", "abc", 1, u""},
        {"lone continuation and invalid lead bytes", "a\x80z\xFF", 128, u"a\uFFFDz\uFFFD"},
        {"truncated three-byte sequence", "\xE2\x82", 128, u"\uFFFD\uFFFD"},
        {"overlong encoding of a zero", "\xC0\x80!", 128, u"\uFFFD\uFFFD!"},
        {"encoded surrogate", "\xED\xA0\x80", 128, u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 128, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const String128Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char16_t> field(c.capacity, kUntouched);
        const std::size_t written = copy_to_string128(c.text, field.data(), c.capacity);
        // The count excludes the closing zero, so 200 letters give 127. It must hold before the
        // next line, which reads that many units from the field.
        ASSERT_EQ(written, c.expected.size());
        EXPECT_EQ(std::u16string(field.data(), written), c.expected);
        for (std::size_t i = written; i < c.capacity; ++i) ASSERT_EQ(field[i], u'\0') << "unit " << i;
    }
}

TEST(CopyToString128, FieldOfNoUnitsIsNotTouched) {
    char16_t guard = kUntouched;
    EXPECT_EQ(copy_to_string128("abc", &guard, 0), 0u);
    EXPECT_EQ(guard, kUntouched);
}

TEST(CopyToChar8Field, ClearsTheFieldAndKeepsTheLastByteZero) {
    struct Case {
        const char* text;
        std::size_t size;
        std::string expected;  // the bytes copied; the rest of the field must be zero
    };
    // One byte is kept for the zero: four bytes hold "Vel" of "Veltrane" but all of "abc".
    const Case cases[] = {
        {"Audio Module Class", 32, "Audio Module Class"},
        {"Veltrane", 4, "Vel"},
        {"abc", 4, "abc"},
        {"", 8, ""},
        {"x", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char> field(c.size, 'Z');
        copy_to_char8_field(c.text, field.data(), c.size);
        EXPECT_EQ(std::string(field.data(), c.expected.size()), c.expected);
        for (std::size_t i = c.expected.size(); i < c.size; ++i) ASSERT_EQ(field[i], '\0') << "byte " << i;
    }
}

TEST(CopyToChar8Field, FieldOfSizeZeroIsNotTouched) {
    char guard = 'Z';
    copy_to_char8_field("Veltrane", &guard, 0);
    EXPECT_EQ(guard, 'Z');
}

}  // namespace
}  // namespace veltrane::plugin
