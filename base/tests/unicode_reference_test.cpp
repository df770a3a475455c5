// ICU is the outside reference for the Unicode tables: they must agree with it on every code point.
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/unicode_text.h"

namespace veltrane {
namespace {

// ICU's full lower-casing of UTF-8 text in the root locale.
std::string icu_lower_case(const std::string& text) {
    // ICU calls do nothing once the status holds a failure, so the single check at the end covers
    // all three conversions.
    UErrorCode status = U_ZERO_ERROR;
    // UTF-16 never needs more units than UTF-8 has bytes (four bytes become two units); the extra
    // one keeps the buffer non-empty for empty text.
    std::vector<UChar> wide(text.size() + 1);
    int32_t units = 0;
    u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &units, text.data(),
                  static_cast<int32_t>(text.size()), &status);
    // Lower-casing can lengthen text: U+0130 becomes two units, i and U+0307.
    std::vector<UChar> lowered(static_cast<std::size_t>(units) * 3 + 4);
    const int32_t lowered_units =
        u_strToLower(lowered.data(), static_cast<int32_t>(lowered.size()), wide.data(), units, "", &status);
    // A UTF-16 unit takes at most three UTF-8 bytes, so four per unit is ample.
    std::string out(static_cast<std::size_t>(lowered_units) * 4 + 4, '\0');
    int32_t bytes = 0;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &bytes, lowered.data(), lowered_units, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    out.resize(static_cast<std::size_t>(bytes));
    return out;
}

TEST(UnicodeReference, WhiteSpaceMatchesIcuOnEveryCodePoint) {
    // Differences are collected rather than asserted one by one, so a wrong table gives one
    // message with a count and the first code point.
    std::vector<char32_t> differing;
    int white_space = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const bool ours = has_white_space_property(c);
        if (ours != static_cast<bool>(u_isUWhiteSpace(static_cast<UChar32>(c)))) differing.push_back(c);
        white_space += ours ? 1 : 0;
    }
    EXPECT_TRUE(differing.empty()) << differing.size() << " code points differ, the first U+" << std::hex
                                   << static_cast<unsigned>(differing.empty() ? 0 : differing.front());
    EXPECT_EQ(white_space, 25);
    // Values past U+10FFFF must not match. 0x110020 and 0x80000020 would look like a space, 0x20,
    // if their high bits were dropped.
    for (char32_t c : {char32_t{0x110000}, char32_t{0x110020}, char32_t{0xFFFFFFFF}, char32_t{0x80000020}})
        EXPECT_FALSE(has_white_space_property(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(UnicodeReference, LowerCaseMatchesIcuOnEveryCodePoint) {
    std::vector<char32_t> differing;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates have no well-formed UTF-8, so ICU's conversion would report an error for
        // them.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string text;
        append_code_point(text, c);
        // The text is a single character, so a capital sigma has no letter before it and gets its
        // ordinary small form; the final form needs the words of the next test.
        if (to_lower_case(text) != icu_lower_case(text)) differing.push_back(c);
    }
    EXPECT_TRUE(differing.empty()) << differing.size() << " code points differ, the first U+" << std::hex
                                   << static_cast<unsigned>(differing.empty() ? 0 : differing.front());
}

TEST(UnicodeReference, LowerCaseOfTextsMatchesIcu) {
    for (const char* text : {"Straße", "ÄRGER", "ЗВУК", "İstanbul", "ΟΔΟΣ", "ΟΔΟΣ ΣΟΦΟΣ", "Σ", "AΣB", "MiXeD 123",
                             "\xF0\x9D\x90\x80 math"}) {
        EXPECT_EQ(to_lower_case(text), icu_lower_case(text)) << text;
    }
    // Compared with a literal because ICU's conversion refuses ill-formed input. The Z after the
    // cut-off \xC3 must still be lowered.
    EXPECT_EQ(to_lower_case("A\xFF\xC3Z"), "a\xFF\xC3z") << "ill-formed bytes stay";
}

}  // namespace
}  // namespace veltrane
