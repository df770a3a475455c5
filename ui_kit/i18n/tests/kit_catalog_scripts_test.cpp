// The kit catalogue's translations are real texts of their languages: no English left in place, the script
// of each CJK and Russian table in every text, Chinese tables each in their own script by ICU's transforms,
// and every character within the kit's fonts.

#include <gtest/gtest.h>

#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/tests/catalog_checks.h"

namespace veltrane::ui_kit {
namespace {

using namespace language;

const catalog_checks::SameAsEnglish kDesignSameAsEnglish = {
    {{German, "keyboard.escape"}, "the key is labelled Esc on German keyboards (given by the design)"},
    {{Spanish, "keyboard.escape"}, "the key is labelled Esc on Spanish keyboards (given by the design)"},
    {{Portuguese, "keyboard.escape"}, "the key is labelled Esc on Brazilian keyboards (given by the design)"},
    {{Russian, "keyboard.escape"}, "the key is labelled Esc on Russian keyboards (given by the design)"},
    {{SimplifiedChinese, "keyboard.escape"}, "the key is labelled Esc on Chinese keyboards"},
    {{TraditionalChinese, "keyboard.escape"}, "the key is labelled Esc on Taiwanese keyboards"},
    {{Portuguese, "keyboard.enter"}, "the key is labelled Enter on Brazilian keyboards"},
    {{German, "about.version"}, "German writes Version as English does"},
    {{French, "about.version"}, "French writes Version as English does"},
    {{German, "transport.pause"}, "the transport button is Pause in German"},
    {{French, "transport.pause"}, "the transport button is Pause in French"},
};

// Keyboards print Ctrl, Alt and Shift in Latin letters outside the German, French and Spanish layouts.
const catalog_checks::SameAsEnglish kScriptSameAsEnglish = [] {
    catalog_checks::SameAsEnglish same = kDesignSameAsEnglish;
    for (LanguageCode code = 1; code < SUPPORTED_LANGUAGES.size(); ++code) same[{code, "keyboard.alt"}] = "the key is labelled Alt";
    for (const LanguageCode code : {SimplifiedChinese, TraditionalChinese, Japanese, Korean, French, Spanish, Portuguese, Russian}) {
        same[{code, "keyboard.ctrl"}] = "the key is labelled Ctrl";
    }
    for (const LanguageCode code : {SimplifiedChinese, TraditionalChinese, Japanese, Korean, Portuguese, Russian}) {
        same[{code, "keyboard.shift"}] = "the key is labelled Shift";
    }
    return same;
}();

TEST(KitCatalogScripts, NoTextIsEnglishLeftInPlaceUnlessListed) {
    catalog_checks::expect_no_english_left_in_place(kit_catalog(English), kScriptSameAsEnglish);
}

TEST(KitCatalogScripts, EveryCjkAndRussianTextHoldsItsScript) {
    catalog_checks::expect_cjk_and_russian_scripts(kit_catalog(English), kScriptSameAsEnglish);
}

TEST(KitCatalogScripts, ChineseTablesAreEachInTheirOwnScript) {
    catalog_checks::expect_chinese_tables_in_their_own_script(kit_catalog(English));
}

TEST(KitCatalogScripts, EveryCharacterIsInAFontOfTheKitsProportionalFamily) {
    catalog_checks::expect_every_character_in_the_proportional_fonts(kit_catalog(English));
}

}  // namespace
}  // namespace veltrane::ui_kit
