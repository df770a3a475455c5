/*
 * Walks a catalogue's base rows and translation tables and reports what it finds as gtest
 * failures, mostly ones that let the walk go on, so one run shows many bad rows. The script check
 * and the font check both read texts through code_points. The English check and the script check
 * take the same list of exceptions, so a row allowed to equal its English text is also excused
 * from holding its language's script.
 */
#pragma once
// Checks that a catalogue's translations are real texts of their languages, shared by the kit's and the
// application's catalogue tests: no English left in place but the listed rows, the script of each CJK and
// Russian table in every text, each Chinese table in its own script by ICU's transforms, and every character
// within a font of the kit's proportional family (fc-query's character sets as the reference).

#include <gtest/gtest.h>
#include <unicode/translit.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/testing/harness.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/fonts/tests/font_references.h"
#include "ui_kit/i18n/text_catalog.h"

namespace veltrane::ui_kit::catalog_checks {

// Rows of a translation that may equal their English text, each with its reason.
using SameAsEnglish = std::map<std::pair<LanguageCode, std::string_view>, std::string_view>;

// U8_NEXT moves `i` past the sequence it reads and gives a negative value for ill-formed UTF-8.
// That becomes U+FFFD, so broken bytes stay visible to the checks instead of being dropped.
inline std::u32string code_points(std::string_view text) {
    std::u32string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return out;
}

// One character of a wanted script is enough: "MIDI 设置" passes for Han. Digits, spaces and common
// punctuation have the script Common, so a text of those alone gives false, as does an empty one.
inline bool has_script(std::string_view text, const std::vector<UScriptCode>& scripts) {
    for (const char32_t c : code_points(text)) {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
        if (U_SUCCESS(status) && std::find(scripts.begin(), scripts.end(), script) != scripts.end()) return true;
    }
    return false;
}

// Checks both ways: a row equal to its English text must be listed, and a listed row must still
// equal it.
inline void expect_no_english_left_in_place(const TextCatalog& catalog, const SameAsEnglish& allowed) {
    std::set<std::pair<LanguageCode, std::string_view>> used;
    for (const CatalogTable& table : catalog.tables) {
        for (const CatalogRow& english : catalog.base) {
            if (find_catalog_entry(table.rows, english.key) != english.text) continue;
            EXPECT_TRUE(allowed.contains({table.code, english.key})) << english.key << " in " << int(table.code) << " is its English text";
            used.insert({table.code, english.key});
        }
    }
    // A listed row that has since been translated was never put in `used` and fails here, which
    // keeps outdated exceptions from hiding a later slip back to English.
    for (const auto& [entry, reason] : allowed) {
        EXPECT_TRUE(used.contains(entry)) << entry.second << " in " << int(entry.first) << " is listed but differs: " << reason;
    }
}

inline void expect_cjk_and_russian_scripts(const TextCatalog& catalog, const SameAsEnglish& allowed) {
    // Languages not in this map are skipped below. Japanese takes any of three scripts, as a text
    // may be kanji or kana alone. Both Chinese tables ask for Han, which cannot tell them apart;
    // the transform check below does that.
    const std::map<LanguageCode, std::vector<UScriptCode>> scripts = {
        {language::SimplifiedChinese, {USCRIPT_HAN}},
        {language::TraditionalChinese, {USCRIPT_HAN}},
        {language::Japanese, {USCRIPT_HAN, USCRIPT_HIRAGANA, USCRIPT_KATAKANA}},
        {language::Korean, {USCRIPT_HANGUL}},
        {language::Russian, {USCRIPT_CYRILLIC}},
    };
    for (const CatalogTable& table : catalog.tables) {
        const auto wanted = scripts.find(table.code);
        if (wanted == scripts.end()) continue;
        for (const CatalogRow& row : table.rows) {
            if (allowed.contains({table.code, row.key})) continue;
            EXPECT_TRUE(has_script(row.text, wanted->second)) << row.key << " in " << int(table.code) << ": " << row.text;
        }
    }
}

// ICU's script transforms change only characters of the other script, so a table that is copied from the
// other one, or mixes the two, changes.
inline void expect_chinese_tables_in_their_own_script(const TextCatalog& catalog) {
    // Each transform runs towards the table's own script, so a right text stays as it is. A stray
    // 體 in the simplified table would turn into 体 under Hant-Hans and fail.
    const std::map<LanguageCode, const char*> transforms = {{language::TraditionalChinese, "Hans-Hant"},
                                                            {language::SimplifiedChinese, "Hant-Hans"}};
    for (const CatalogTable& table : catalog.tables) {
        const auto transform_name = transforms.find(table.code);
        if (transform_name == transforms.end()) continue;
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::Transliterator> transform(
            icu::Transliterator::createInstance(transform_name->second, UTRANS_FORWARD, status));
        // A fatal assertion returns from this function, so a null transform is never used below.
        ASSERT_TRUE(U_SUCCESS(status) && transform) << transform_name->second << ": " << u_errorName(status);
        for (const CatalogRow& row : table.rows) {
            icu::UnicodeString text = icu::UnicodeString::fromUTF8(row.text);
            // transliterate works in place, so the text is copied first for the comparison.
            const icu::UnicodeString original = text;
            transform->transliterate(text);
            std::string changed;
            text.toUTF8String(changed);
            EXPECT_TRUE(text == original) << row.key << " in " << int(table.code) << ": " << row.text << " -> " << changed;
        }
    }
}

inline void expect_every_character_in_the_proportional_fonts(const TextCatalog& catalog) {
    toolkit::testing::Harness harness;
    std::vector<std::string> family;
    // The kit's fonts have to be installed before the family is read. The names are copied into
    // `family` because they are needed after the run.
    harness.run([&](toolkit::Context& ctx) {
        install_kit_fonts(ctx, system_cjk());
        const auto names = ctx.fonts().definitions().family(toolkit::proportional_family());
        family.assign(names.begin(), names.end());
    });
    // Stops unless the CJK font closes the family; otherwise its absence could show up as a long
    // list of single characters.
    ASSERT_EQ(family.back(), "lumbra-cjk");
    std::vector<CodePointRanges> charsets;
    for (const std::string& name : family) {
        const auto& [path, face] = proportional_font_files().at(name);
        charsets.push_back(fc_query_charset(path, face));
        // An empty set would count against every character this font should cover, so the check
        // ends with the font's name instead.
        ASSERT_FALSE(charsets.back().empty()) << name;
    }
    // A set, so a character used in many rows is reported once, in code point order.
    std::set<char32_t> missing;
    const auto check = [&](std::string_view text) {
        for (const char32_t c : code_points(text)) {
            // Any one font of the family is enough; which of them holds the character does not
            // matter.
            if (std::none_of(charsets.begin(), charsets.end(), [&](const auto& set) { return holds(set, c); })) missing.insert(c);
        }
    };
    for (const CatalogRow& row : catalog.base) check(row.text);
    for (const CatalogTable& table : catalog.tables) {
        for (const CatalogRow& row : table.rows) check(row.text);
    }
    for (const char32_t c : missing) ADD_FAILURE() << "no kit font holds U+" << std::hex << static_cast<uint32_t>(c);
}

}  // namespace veltrane::ui_kit::catalog_checks
