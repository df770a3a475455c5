// The application catalogue: an English base keyed by its own texts, translations with exactly its
// keys, real texts of their languages within the kit's fonts, and lookups that fall back and allocate nothing.

#include <gtest/gtest.h>

#include "app/text/app_catalog.h"
#include "app/text/app_catalog_tables.h"
#include "base/test_support/allocation_counter.h"
#include "core/mixbus/patch.h"
#include "ui_kit/i18n/tests/catalog_checks.h"

namespace veltrane {
namespace {

using namespace ui_kit::language;
using ui_kit::CatalogRow;
using ui_kit::CatalogTable;

// The catalogue's rows so far: the 39 parameter labels, the six stages, the twelve genres, the two names of
// an unnamed sound, four units, the two switch states, the eighteen status texts, the four failures of
// the preset library and Mix Assist, the reference dialog's title with the eight words of the file chooser,
// the eight words of the level line and the studio's first page, and the 24 texts of the studio page's title
// bar, toolbar, Settings sheet and preset library, the five short labels of narrow dials, the seven texts
// of the timeline, the eighteen texts of the studio commands and the menu bar, the six of
// the preference controls and the preset name sheet, the four of the analysis panel, and the Help menu's
// "Keyboard shortcuts".
constexpr size_t kAppKeys = 253;

// Units are written the international way in every language but Russian, and many genres carry their
// English names in the European languages.
ui_kit::catalog_checks::SameAsEnglish same_as_english() {
    ui_kit::catalog_checks::SameAsEnglish same;
    for (const LanguageCode code : {SimplifiedChinese, TraditionalChinese, Japanese, Korean, German, French, Spanish, Portuguese}) {
        for (const std::string_view unit : {"dB", "Hz", "kHz", "ms", "dBTP"}) same[{code, unit}] = "SI unit symbols are written alike";
        same[{code, "LUFS"}] = "the loudness unit is written alike";
    }
    for (const LanguageCode code : {German, French, Spanish, Portuguese}) same[{code, "s"}] = "the second is written alike";
    for (const LanguageCode code : {German, French, Spanish, Portuguese}) {
        for (const std::string_view genre : {"Pop", "Rock", "Soul", "Jazz"}) same[{code, genre}] = "the genre's name in the language";
        same[{code, "Bypass"}] = "the studio word for the switch in the language";
    }
    for (const LanguageCode code : {German, French, Spanish}) same[{code, "Beats"}] = "the genre's name in the language";
    for (const LanguageCode code : {German, French, Spanish, Portuguese}) same[{code, "Club"}] = "the genre's name in the language";
    same[{German, "Balance"}] = "German writes Balance as English does";
    same[{French, "Balance"}] = "French writes Balance as English does";
    same[{French, "Air"}] = "French writes air as English does";
    same[{French, "Gain"}] = "French writes gain as English does";
    same[{Russian, "LUFS"}] = "Russian writes the loudness unit as English does";
    for (const LanguageCode code : {German, Spanish, Portuguese}) same[{code, "Demo"}] = "the word for a demo in the language";
    same[{Spanish, "Original"}] = "Spanish writes Original as English does";
    same[{German, "Original"}] = "German writes Original as English does";
    for (const LanguageCode code : {German, French}) same[{code, "Ratio"}] = "the studio word for a compressor's ratio in the language";
    for (const LanguageCode code : {German, French, Spanish, Portuguese}) {
        same[{code, "Drive"}] = "the studio word for a saturator's drive in the language";
    }
    for (const std::string_view word : {"Attack", "Release", "Gain", "Rel."}) same[{German, word}] = "German studios say it in English";
    same[{French, "Loudness"}] = "French broadcasting says loudness";
    same[{Portuguese, "Loudness"}] = "Brazilian studios say loudness";
    same[{Portuguese, "Original"}] = "Portuguese writes Original as English does";
    for (const LanguageCode code : {German, French, Spanish, Portuguese}) same[{code, "Mono"}] = "the studio word in the language";
    same[{German, "Stereo"}] = "German writes Stereo as English does";
    for (const LanguageCode code : {German, French}) same[{code, "Pause"}] = "the transport word in the language";
    same[{Portuguese, "Loop"}] = "Portuguese studios say loop";
    same[{German, "Warm"}] = "German writes warm as English does";
    same[{German, "Presets"}] = "German studios say Presets";
    same[{French, "Presets"}] = "French studios say presets";
    same[{Portuguese, "Buffer"}] = "Portuguese writes buffer as English does";
    for (const LanguageCode code : {German, French, Spanish, Portuguese}) same[{code, "Plug-in"}] = "the studio word in the language";
    for (const LanguageCode code : {Japanese, Korean, German}) {
        same[{code, "L"}] = "studio gear marks the left channel L in the language";
        same[{code, "R"}] = "studio gear marks the right channel R in the language";
    }
    for (const LanguageCode code : {Japanese, Korean, German, French, Spanish, Portuguese}) {
        same[{code, "M"}] = "the short form of the language's studio word Mono";
    }
    return same;
}

TEST(AppCatalogRows, BaseKeysAreTheirOwnTextsAndATableForEachTranslationFollowsThemInOrder) {
    ASSERT_EQ(app_base_rows().size(), kAppKeys);
    EXPECT_EQ(app_base_rows().front().key, "Amount");
    EXPECT_EQ(app_base_rows().back().key, "Correlation");
    for (const CatalogRow& row : app_base_rows()) EXPECT_EQ(row.key, row.text);
    ASSERT_EQ(app_language_tables().size(), ui_kit::SUPPORTED_LANGUAGES.size() - 1);
    for (size_t i = 0; i < app_language_tables().size(); ++i) {
        const CatalogTable& table = app_language_tables()[i];
        EXPECT_EQ(table.code, i + 1);
        ASSERT_EQ(table.rows.size(), kAppKeys) << int(table.code);
        for (size_t row = 0; row < kAppKeys; ++row) {
            EXPECT_EQ(table.rows[row].key, app_base_rows()[row].key);
            EXPECT_FALSE(table.rows[row].text.empty()) << table.rows[row].key << " in " << int(table.code);
            EXPECT_EQ(translate_app_text(table.code, table.rows[row].key).data(), table.rows[row].text.data());
        }
    }
}

TEST(AppCatalogRows, EveryParameterLabelIsARow) {
    for (int id = 0; id < kParamCount; ++id) {
        const std::string_view name = param_spec(static_cast<ParamId>(id)).name;
        EXPECT_TRUE(ui_kit::find_catalog_entry(app_base_rows(), name).has_value()) << name;
    }
}

TEST(AppCatalogRows, TranslationsAreRealTextsOfTheirLanguagesInTheKitsFonts) {
    const ui_kit::TextCatalog catalog = app_catalog(English);
    const auto same = same_as_english();
    ui_kit::catalog_checks::expect_no_english_left_in_place(catalog, same);
    ui_kit::catalog_checks::expect_cjk_and_russian_scripts(catalog, same);
    ui_kit::catalog_checks::expect_chinese_tables_in_their_own_script(catalog);
    ui_kit::catalog_checks::expect_every_character_in_the_proportional_fonts(catalog);
}

TEST(AppCatalogLookup, FallsBackToEnglishThenToTheKey) {
    struct Case {
        LanguageCode code;
        std::string_view key;
        std::string_view text;
    };
    const Case cases[] = {
        {German, "Low cut", "Hochpass"},         {Russian, "dB", "дБ"},          {Japanese, "Custom", "カスタム"},
        {None, "Low cut", "Low cut"},            {English, "Ceiling", "Ceiling"}, {French, "No such text", "No such text"},
        {TraditionalChinese, "Repair", "修復"},   {Portuguese, "Off", "Desligado"},
        {German, "File error", "Dateifehler"},    {Korean, "Ready", "준비됨"},
    };
    for (const Case& c : cases) EXPECT_EQ(translate_app_text(c.code, c.key), c.text) << c.key << " in " << int(c.code);
}

TEST(AppCatalogLookup, AllocatesNothing) {
    size_t total = 0;
    test_support::AllocationCounter counter;
    for (const LanguageCode code : {English, SimplifiedChinese, German, Russian, None}) {
        total += translate_app_text(code, "Limiter release").size();
        total += translate_app_text(code, "No such text").size();
        total += ui_kit::translate_text(app_catalog(code), "Off").size();
    }
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(counter.frees(), 0u);
    EXPECT_GT(total, 0u);
}

}  // namespace
}  // namespace veltrane
