// The preset name rule and the name key against the Unicode properties they stand on: White_Space,
// scalar-value counting and the full lower-case mapping.

#include "engine/documents/preset_names.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane {
namespace {

std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(PresetNames, TheRuleCountsCharactersAndRefusesControlsSeparatorsAndBidiControls) {
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"Warm bus", true},
        {"", false},
        {" Warm", false},
        {"Warm\t", false},
        {repeat("a", 56), true},
        {repeat("a", 57), false},
        {repeat("\xE9\x9F\xB3", 56), true},  // 56 CJK characters are 168 bytes
        {repeat("\xE9\x9F\xB3", 57), false},
        {"\xC2\xA0Warm", false},   // U+00A0 is White_Space
        {"Warm\xE3\x80\x80", false},  // U+3000 too
        {"Wa\xC2\xA0rm", true},    // inside a name it is just a character
        {"left\xE2\x80\xAEright", false},  // U+202E
        {"a\xE2\x80\xA8" "b", false},      // U+2028 line separator
        {"a\xE2\x81\xA6" "b", false},      // U+2066
        {"a\xE2\x81\xAA" "b", true},       // U+206A is past the isolates
        {"a\x7F" "b", false},
        {"a\xC2\x85" "b", false},  // U+0085
        {std::string("a\0b", 3), false},
        {"caf\xC3", false},          // cut in the middle of a character
        {"\xED\xA0\x80x", false},    // an encoded surrogate
        {"\xC0\xAF", false},         // an overlong "/"
    };
    for (const Case& c : cases) EXPECT_EQ(is_valid_preset_name(c.name), c.valid) << c.name;
}

TEST(PresetNames, TrimmingRemovesUnicodeWhiteSpaceAtBothEndsOnly) {
    EXPECT_EQ(trim_preset_name(" Warm"), "Warm");
    EXPECT_EQ(trim_preset_name("\xC2\xA0\xE3\x80\x80Warm bus\xE3\x80\x80\n"), "Warm bus");
    EXPECT_EQ(trim_preset_name(" \t "), "");
    EXPECT_EQ(trim_preset_name("\xE2\x80\x8BWarm"), "\xE2\x80\x8BWarm") << "U+200B is not White_Space";
    EXPECT_EQ(trim_preset_name(" \xFF "), "\xFF") << "bytes that are not text stop nothing but themselves";
}

TEST(PresetNames, TheKeyIsTheFullLowerCaseMapping) {
    EXPECT_EQ(preset_name_key("Warm BUS"), "warm bus");
    // U+0130 maps to "i" and U+0307 in the root locale, the same as the two-character spelling.
    EXPECT_EQ(preset_name_key("\xC4\xB0stanbul"), "i\xCC\x87stanbul");
    EXPECT_EQ(preset_name_key("\xC4\xB0"), preset_name_key("i\xCC\x87"));
    EXPECT_EQ(preset_name_key("\xCE\xA3\xCE\x91"), "\xCF\x83\xCE\xB1");  // Greek capitals
    EXPECT_EQ(preset_name_key("\xE9\x9F\xB3"), "\xE9\x9F\xB3");
    EXPECT_EQ(preset_name_key("A\xFF"), "A\xFF") << "a name that is not text is its own key";
}

}  // namespace
}  // namespace veltrane
