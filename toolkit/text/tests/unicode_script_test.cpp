// Our script table against HarfBuzz's own Unicode data, which the shaper used before.

#include <hb.h>

#include <gtest/gtest.h>

#include "toolkit/text/unicode_script.h"

namespace veltrane::toolkit {
namespace {

// Walks the whole code space, surrogates and unassigned values included, and compares raw 32-bit
// script tags. Any difference, even for a character no text is likely to hold, fails the test.
TEST(UnicodeScript, EveryCodePointHasTheScriptHarfBuzzGivesIt) {
    hb_unicode_funcs_t* const harfbuzz = hb_unicode_funcs_get_default();
    int mismatches = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const uint32_t ours = unicode_script(c);
        const auto theirs = static_cast<uint32_t>(hb_unicode_script(harfbuzz, c));
        // The short circuit counts a character only when the scripts differ. Past ten the
        // condition turns false but the count goes on, so the log stays short and the total below
        // is still exact.
        if (ours != theirs && ++mismatches <= 10) {
            ADD_FAILURE() << std::hex << "U+" << static_cast<uint32_t>(c) << ": ours " << ours << ", HarfBuzz "
                          << theirs;
        }
    }
    EXPECT_EQ(mismatches, 0);
    // One past the last code point, then the largest 32-bit value: out-of-range input must give
    // the unknown script too.
    EXPECT_EQ(unicode_script(0x110000), static_cast<uint32_t>(HB_SCRIPT_UNKNOWN));
    EXPECT_EQ(unicode_script(0xFFFFFFFF), static_cast<uint32_t>(HB_SCRIPT_UNKNOWN));
}

TEST(UnicodeScript, RunsAreCutByScriptWithSharedCharactersJoiningAndKanaCountedAsHan) {
    const struct {
        char32_t c;
        hb_script_t script;  // HB_SCRIPT_INVALID (0): joins the run around it
    } cases[] = {
        {U'A', HB_SCRIPT_LATIN},     {U'ж', HB_SCRIPT_CYRILLIC},    {U'한', HB_SCRIPT_HANGUL},
        {U'中', HB_SCRIPT_HAN},      {U'ひ', HB_SCRIPT_HAN},         {U'カ', HB_SCRIPT_HAN},
        {U'ㄅ', HB_SCRIPT_HAN},      {U'ー', HB_SCRIPT_INVALID},     {U' ', HB_SCRIPT_INVALID},
        {U'7', HB_SCRIPT_INVALID},   {U'\u0301', HB_SCRIPT_INVALID}, {0x0378, HB_SCRIPT_INVALID},
        {U'\uE000', HB_SCRIPT_INVALID}, {0x110000, HB_SCRIPT_INVALID},
    };
    for (const auto& c : cases) {
        // The failing code point is printed in hex, since some cases have no visible form.
        EXPECT_EQ(character_script(c.c), static_cast<uint32_t>(c.script)) << std::hex << static_cast<uint32_t>(c.c);
    }
}

}  // namespace
}  // namespace veltrane::toolkit
