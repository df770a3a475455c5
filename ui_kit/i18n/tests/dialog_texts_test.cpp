// The kit's dialog texts: 69 entries in each of the ten languages, the English record as the design gives
// it, the placeholders and ellipses of every translation, real texts in each language's script and within
// the kit's fonts, and the record a context's language selects.
#include "ui_kit/i18n/dialog_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "toolkit/testing/harness.h"
#include "ui_kit/i18n/catalog_template.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/i18n/plural_forms.h"
#include "ui_kit/i18n/tests/catalog_checks.h"

namespace veltrane::ui_kit {
namespace {

using namespace language;

// The legal line: the maker's name stays, the reservation of rights is said in each language.
constexpr std::string_view kLegalNoticeHolder = "© 2026 Ostrel Software. ";

// The names are kept in a multiset, so their order does not matter, but how often each occurs
// does: a text that uses {product} twice does not equal one that uses it once.
std::multiset<std::string_view> placeholders(std::string_view text) {
    std::multiset<std::string_view> names;
    for (const auto& piece : read_catalog_template(text)) {
        if (piece.kind == CatalogTemplatePiece::Kind::Placeholder) names.insert(piece.text);
    }
    return names;
}

// The forms of a text with plural forms ("…|…"); a text without "|" is its own single form.
std::vector<std::string_view> plural_form_list(std::string_view text) {
    // Cuts at each bar and returns at least one form. "a|b" has its bar at 1, gives "a", goes on
    // at 2 and, with no bar left, gives "b". An empty text gives one empty form, and a bar at the
    // end gives an empty last one.
    std::vector<std::string_view> forms;
    for (size_t at = 0;;) {
        const size_t bar = text.find('|', at);
        forms.push_back(text.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at));
        if (bar == std::string_view::npos) return forms;
        at = bar + 1;
    }
}

size_t ellipses(std::string_view text) {
    size_t n = 0;
    // Going on one byte after a match is enough: the ellipsis takes three bytes in UTF-8, and the
    // two after its first cannot start another match.
    for (size_t at = text.find("\u2026"); at != std::string_view::npos; at = text.find("\u2026", at + 1)) ++n;
    return n;
}

TEST(DialogTexts, EveryRecordHoldsSixtyNineTextsWithTheEnglishPlaceholdersAndEllipses) {
    const DialogTexts& english = dialog_texts_for(English);
    for (const LanguageCode code : SUPPORTED_LANGUAGES) {
        const DialogTexts& texts = dialog_texts_for(code);
        for (size_t i = 0; i < kDialogTextCount; ++i) {
            const std::string_view text = texts.entries[i];
            EXPECT_FALSE(text.empty()) << i << " in " << int(code);
            // Each form has to hold by itself what the whole English entry holds, so a name lost
            // from one form is found even where the other forms keep it.
            for (const std::string_view form : plural_form_list(text)) {
                EXPECT_EQ(placeholders(form), placeholders(english.entries[i])) << i << " in " << int(code) << ": " << text;
            }
            const size_t forms = plural_form_list(text).size();
            EXPECT_TRUE(forms == 1 || forms == plural_form_count(code)) << i << " in " << int(code) << ": " << text;
            EXPECT_EQ(ellipses(text), ellipses(english.entries[i])) << i << " in " << int(code) << ": " << text;
            // A text with three full stops in both languages would pass the count above, so they
            // are refused outright, in English too.
            EXPECT_EQ(text.find("..."), std::string_view::npos) << i << " in " << int(code);
        }
        EXPECT_TRUE(texts[DialogText::LegalNotice].starts_with(kLegalNoticeHolder)) << int(code);
        // Both lines begin with the same holder, so a difference can only come from the words
        // after it.
        if (code != English) {
            EXPECT_NE(texts[DialogText::LegalNotice], english[DialogText::LegalNotice]) << int(code);
        }
    }
    EXPECT_EQ(dialog_catalog(English).tables.size(), SUPPORTED_LANGUAGES.size() - 1);
}

TEST(DialogTexts, TheEnglishRecordIsTheDesignsByteForByte) {
    const DialogTexts& en = dialog_texts_for(English);
    const std::pair<DialogText, std::string_view> given[] = {
        {DialogText::Close, "Close"},
        {DialogText::SearchPlaceholder, "Search\u2026"},
        {DialogText::DontAskAgain, "Don\u2019t ask again"},
        {DialogText::AboutTitle, "About {product}"},
        {DialogText::ReleaseChannel, "Official Direct Release"},
        {DialogText::SaveBeforeSwitching, "Save changes before switching to \u201C{target}\u201D?"},
        {DialogText::WorkspaceHasUnsavedEdits, "This workspace has unsaved edits. Continuing will discard them permanently."},
        {DialogText::SaveAndClose, "Save & Close"},
        {DialogText::Recent, "RECENT"},
        {DialogText::ClearRecent, "Clear"},
        {DialogText::ShortcutsSubtitle, "Quick reference for transport, editing, and navigation"},
        {DialogText::NoShortcutsMatch, "No shortcuts match \u201C{query}\u201D."},
        {DialogText::NoticesTitle, "Open-Source & Third-Party Notices"},
        {DialogText::MaximumLength, "Maximum length is {max} characters."},
        {DialogText::ClearContent, "Clear"},
        {DialogText::TypeToConfirm, "Type \u201C{token}\u201D to confirm"},
        {DialogText::CopyDiagnostics, "Copy Diagnostics"},
    };
    for (const auto& [entry, text] : given) EXPECT_EQ(en[entry], text) << static_cast<int>(entry);
    // Entries count from zero, so the last one's value plus one is the number of texts. Whoever
    // appends an entry has to name it here.
    EXPECT_EQ(static_cast<size_t>(DialogText::CopyDiagnostics) + 1, kDialogTextCount);
}

// Each exception is keyed by language and key together and carries its reason: Build is excused in
// German but not in French.
const catalog_checks::SameAsEnglish kSameAsEnglish = [] {
    catalog_checks::SameAsEnglish same = {
        {{German, "dialog.about.version"}, "German writes Version as English does"},
        {{French, "dialog.about.version"}, "French writes Version as English does"},
        {{German, "dialog.about.build"}, "German software says Build"},
        {{German, "dialog.about.website"}, "German says Website"},
    };
    return same;
}();

TEST(DialogTexts, TranslationsAreRealTextsOfTheirLanguagesWithinTheKitsFonts) {
    const TextCatalog catalog = dialog_catalog(English);
    catalog_checks::expect_no_english_left_in_place(catalog, kSameAsEnglish);
    catalog_checks::expect_cjk_and_russian_scripts(catalog, kSameAsEnglish);
    catalog_checks::expect_chinese_tables_in_their_own_script(catalog);
    catalog_checks::expect_every_character_in_the_proportional_fonts(catalog);
}

TEST(DialogTexts, TheContextsLanguageSelectsTheRecord) {
    toolkit::testing::Harness harness;
    // The spelled-out type of the first pair sets the element type for the braces after it.
    for (const auto& [code, close] : {std::pair<LanguageCode, std::string_view>{German, "Schließen"},
                                      {Japanese, "閉じる"},
                                      {None, "Close"}}) {
        // Read after the frame has ended, so the record's text has to outlive it.
        std::string_view seen;
        harness.run([&](toolkit::Context& ctx) {
            set_active_language(ctx, code);
            seen = dialog_texts(ctx)[DialogText::Close];
        });
        EXPECT_EQ(seen, close) << int(code);
    }
    // Addresses are compared, not texts: codes outside the table have to give the English record
    // itself, not an equal copy.
    EXPECT_EQ(&dialog_texts_for(None), &dialog_texts_for(English));
    EXPECT_EQ(&dialog_texts_for(200), &dialog_texts_for(English));
}

}  // namespace
}  // namespace veltrane::ui_kit
