/*
 * Compares is_unicode_white_space with ICU's u_isUWhiteSpace over the whole code space, then
 * probes values beyond it.
 */
#include "plugin/text/white_space.h"

#include <unicode/uchar.h>

#include <gtest/gtest.h>

#include <vector>

namespace veltrane::plugin {
namespace {

// ICU is the outside reference: the table must agree with it on every code point.
TEST(UnicodeWhiteSpace, MatchesIcuOnEveryCodePoint) {
    std::vector<char32_t> differing;
    int white_space = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const bool ours = is_unicode_white_space(c);
        if (ours != static_cast<bool>(u_isUWhiteSpace(static_cast<UChar32>(c)))) differing.push_back(c);
        white_space += ours ? 1 : 0;
    }
    EXPECT_TRUE(differing.empty()) << differing.size() << " code points differ, the first U+" << std::hex
                                   << static_cast<unsigned>(differing.empty() ? 0 : differing.front());
    // The separate count still fails if the table and the linked ICU were to change together.
    EXPECT_EQ(white_space, 25);
}

TEST(UnicodeWhiteSpace, NothingBeyondTheCodeSpace) {
    // 0x110020 and 0x80000020 end in the bits of a space, 0x20, so a lookup that narrowed its
    // argument to 16 bits would accept them.
    for (char32_t c : {char32_t{0x110000}, char32_t{0x110020}, char32_t{0xFFFFFFFF}, char32_t{0x80000020}})
        EXPECT_FALSE(is_unicode_white_space(c)) << std::hex << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace veltrane::plugin
