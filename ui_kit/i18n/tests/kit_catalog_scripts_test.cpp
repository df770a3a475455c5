// The kit catalogue's translations are real texts of their languages: no English left in place, the script
// of each CJK and Russian table in every text, Chinese tables each in their own script by ICU's transforms,
// and every character within the kit's fonts.

#include <gtest/gtest.h>
#include <unicode/translit.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <map>
#include <memory>
#include <set>

#include "toolkit/testing/harness.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/kit_catalog_tables.h"
#include "ui_kit/primitives/kit_fonts.h"
#include "ui_kit/primitives/tests/font_references.h"

namespace veltrane::ui_kit {
namespace {

using namespace language;

// Texts that may equal their English text, each with its reason.
const std::map<std::pair<LanguageCode, std::string_view>, std::string_view> kSameAsEnglish = {
    {{German, "keyboard.escape"}, "the key is labelled Esc on German keyboards (given by the design)"},
    {{Spanish, "keyboard.escape"}, "the key is labelled Esc on Spanish keyboards (given by the design)"},
    {{Portuguese, "keyboard.escape"}, "the key is labelled Esc on Brazilian keyboards (given by the design)"},
    {{Russian, "keyboard.escape"}, "the key is labelled Esc on Russian keyboards (given by the design)"},
    {{Portuguese, "keyboard.enter"}, "the key is labelled Enter on Brazilian keyboards"},
    {{German, "about.version"}, "German writes Version as English does"},
    {{French, "about.version"}, "French writes Version as English does"},
    {{German, "transport.pause"}, "the transport button is Pause in German"},
    {{French, "transport.pause"}, "the transport button is Pause in French"},
};

std::u32string code_points(std::string_view text) {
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

bool has_script(std::string_view text, const std::vector<UScriptCode>& scripts) {
    for (const char32_t c : code_points(text)) {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
        if (U_SUCCESS(status) && std::find(scripts.begin(), scripts.end(), script) != scripts.end()) return true;
    }
    return false;
}

TEST(KitCatalogScripts, NoTextIsEnglishLeftInPlaceUnlessListed) {
    std::set<std::pair<LanguageCode, std::string_view>> used;
    for (const CatalogTable& table : kit_language_tables()) {
        for (const CatalogRow& english : kit_base_rows()) {
            if (translate_kit_key(table.code, english.key) != english.text) continue;
            const bool listed = kSameAsEnglish.contains({table.code, english.key});
            EXPECT_TRUE(listed) << english.key << " in " << int(table.code) << " is its English text";
            used.insert({table.code, english.key});
        }
    }
    for (const auto& [entry, reason] : kSameAsEnglish) {
        EXPECT_TRUE(used.contains(entry)) << entry.second << " in " << int(entry.first) << " is listed but differs: " << reason;
    }
}

TEST(KitCatalogScripts, EveryCjkAndRussianTextHoldsItsScript) {
    const std::map<LanguageCode, std::vector<UScriptCode>> scripts = {
        {SimplifiedChinese, {USCRIPT_HAN}},
        {TraditionalChinese, {USCRIPT_HAN}},
        {Japanese, {USCRIPT_HAN, USCRIPT_HIRAGANA, USCRIPT_KATAKANA}},
        {Korean, {USCRIPT_HANGUL}},
        {Russian, {USCRIPT_CYRILLIC}},
    };
    for (const auto& [code, wanted] : scripts) {
        for (const CatalogRow& row : kit_language_tables()[code - 1].rows) {
            if (kSameAsEnglish.contains({code, row.key})) continue;
            EXPECT_TRUE(has_script(row.text, wanted)) << row.key << " in " << int(code) << ": " << row.text;
        }
    }
}

// ICU's script transforms change only characters of the other script, so a table that is copied from the
// other one, or mixes the two, changes.
TEST(KitCatalogScripts, ChineseTablesAreEachInTheirOwnScript) {
    struct Case {
        LanguageCode code;
        const char* transform;
    };
    for (const Case c : {Case{TraditionalChinese, "Hans-Hant"}, Case{SimplifiedChinese, "Hant-Hans"}}) {
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::Transliterator> transform(
            icu::Transliterator::createInstance(c.transform, UTRANS_FORWARD, status));
        ASSERT_TRUE(U_SUCCESS(status) && transform) << c.transform << ": " << u_errorName(status);
        for (const CatalogRow& row : kit_language_tables()[c.code - 1].rows) {
            icu::UnicodeString text = icu::UnicodeString::fromUTF8(row.text);
            const icu::UnicodeString original = text;
            transform->transliterate(text);
            std::string changed;
            text.toUTF8String(changed);
            EXPECT_TRUE(text == original) << row.key << " in " << int(c.code) << ": " << row.text << " -> " << changed;
        }
    }
}

TEST(KitCatalogScripts, EveryCharacterIsInAFontOfTheKitsProportionalFamily) {
    toolkit::testing::Harness harness;
    std::vector<std::string> family;
    harness.run([&](toolkit::Context& ctx) {
        install_kit_fonts(ctx, system_cjk());
        const auto names = ctx.fonts().definitions().family(toolkit::proportional_family());
        family.assign(names.begin(), names.end());
    });
    ASSERT_EQ(family.back(), "lumbra-cjk");
    std::vector<CodePointRanges> charsets;
    for (const std::string& name : family) {
        const auto& [path, face] = proportional_font_files().at(name);
        charsets.push_back(fc_query_charset(path, face));
        ASSERT_FALSE(charsets.back().empty()) << name;
    }
    std::set<char32_t> missing;
    const auto check = [&](std::string_view text) {
        for (const char32_t c : code_points(text)) {
            if (std::none_of(charsets.begin(), charsets.end(), [&](const auto& set) { return holds(set, c); })) missing.insert(c);
        }
    };
    for (const CatalogRow& row : kit_base_rows()) check(row.text);
    for (const CatalogTable& table : kit_language_tables()) {
        for (const CatalogRow& row : table.rows) check(row.text);
    }
    for (const char32_t c : missing) ADD_FAILURE() << "no kit font holds U+" << std::hex << static_cast<uint32_t>(c);
}

}  // namespace
}  // namespace veltrane::ui_kit
