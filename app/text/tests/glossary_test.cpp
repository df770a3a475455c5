// The glossary (ui_kit/i18n/GLOSSARY.md) over all four catalogues: in each case's language, every row whose
// English text holds the term uses the glossary's word and none of the words it replaced, so a term
// mended in one row and left in another, or a calque coming back in a new row, fails here.

#include <gtest/gtest.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/text/app_catalog.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "update/ui/update_texts.h"

namespace veltrane {
namespace {

using namespace ui_kit::language;

struct GlossaryTerm {
    LanguageCode language;
    // An English word or phrase, matched as whole words (a plural "s" allowed) and regardless of case; or a
    // row's key. Empty: every row.
    std::string_view term;
    // The glossary's word, as a pattern (ICU regular expression, regardless of case): "|" between forms
    // that may stand in its place. Empty: none required.
    std::string_view required;
    // Patterns of words that must not appear, regardless of case.
    std::vector<std::string_view> forbidden;
};

const GlossaryTerm kGlossaryTerms[] = {
    // One word for one concept, where the screen shows two.
    {SimplifiedChinese, "sound", "声音", {"音色"}},
    {TraditionalChinese, "sound", "聲音", {"音色"}},
    {German, "sound", "Klang|Klänge", {"Sound"}},
    {Spanish, "width", "anchura", {"amplitud"}},
    {Spanish, "Drive", "Drive", {"Saturación"}},
    {Portuguese, "Drive", "Drive", {"Saturação"}},
    {Portuguese, "loudness", "loudness", {"intensidade sonora"}},
    {Portuguese, "search", "busca", {"pesquis"}},
    {Japanese, "Balanced", "バランス型", {}},
    {Japanese, "Punchy", "パンチ重視", {}},
    {SimplifiedChinese, "Balanced", "平衡型", {"均衡"}},
    {TraditionalChinese, "Balanced", "平衡型", {"均衡"}},
    {SimplifiedChinese, "original", "原始", {"原声"}},
    {TraditionalChinese, "original", "原始", {"原聲"}},
    {Russian, "original", "исходн", {"оригинал"}},
    {French, "tone", "Timbre|Son test", {"Tonalité", "Accorder"}},
    {German, "tone", "Klangfarbe|Testton", {}},
    {German, "attack", "Attack", {}},
    {German, "Limiter release", "Release", {}},
    {German, "", "", {"Ansprech", "Rückstell"}},
    {Russian, "Match level", "уровень", {"громкость"}},
    {Russian, "Side air", "сайда", {"боковых"}},
    {Japanese, "folder", "フォルダー", {}},
    // The contour stage attenuates: "control" reads as monitoring (ru) or as a plain calque.
    {Russian, "control", "", {"Контрол"}},
    {French, "control", "", {"Contrôle"}},
    {Spanish, "control", "", {"Control de"}},
    {Portuguese, "control", "", {"Controle de"}},
    {Japanese, "control", "", {"コントロール"}},
    {Korean, "control", "", {"컨트롤"}},
    {SimplifiedChinese, "control", "", {"控制"}},
    {TraditionalChinese, "control", "", {"控制"}},
    // Quiet and loud passages.
    {Japanese, "quiet", "小", {"静か"}},
    {Japanese, "parts", "区間", {"部分"}},
    {Korean, "parts", "구간", {"부분"}},
    {SimplifiedChinese, "quiet", "片段", {}},
    {SimplifiedChinese, "loud", "片段", {}},
    {TraditionalChinese, "quiet", "片段", {}},
    {TraditionalChinese, "loud", "片段", {}},
    // Form of address and grammar.
    {Spanish, "", "", {"usted", "Si continúa,"}},
    // 你 as a pronoun: 迷你 (mini) is a word of its own.
    {SimplifiedChinese, "", "", {"(?<!迷)你", "您"}},
    {TraditionalChinese, "", "", {"(?<!迷)你", "您"}},
    {Russian, "Retry", "Повторить попытку", {}},
    {Russian, "Redo", "Повторить", {"попытку"}},
    {Russian, "search.result.many", "результатов", {}},
    // Meaning.
    {German, "did not complete", "", {"fehlgeschlagen"}},
    {French, "did not complete", "", {"Échec"}},
    {Spanish, "did not complete", "", {"No se pudo"}},
    {Portuguese, "did not complete", "", {"Falha"}},
    {Russian, "did not complete", "", {"Не удалось"}},
    {Japanese, "did not complete", "", {"できません"}},
    {Portuguese, "fold-down", "Soma em mono", {"Dobra"}},
    {SimplifiedChinese, "fold-down", "下混", {"折叠"}},
    {TraditionalChinese, "fold-down", "縮混", {"摺疊"}},
    {French, "blend them", "mélangez", {"fondez"}},
    // Key names as the language prints them on its keys.
    {German, "Ctrl", "Strg", {"Ctrl"}},
    {German, "Shift", "Umschalt", {"Shift"}},
    {French, "Shift", "Maj", {"Shift"}},
    {Spanish, "Shift", "Mayús", {"Shift"}},
    {SimplifiedChinese, "keyboard.escape", "Esc", {"退出"}},
    {TraditionalChinese, "keyboard.escape", "Esc", {"跳脫"}},
};

bool is_english_word_character(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether the English text holds the term as whole words, ignoring case; "sound" also finds "sounds".
bool holds_english_term(std::string_view text, std::string_view term) {
    if (term.empty()) return true;
    const auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        return out;
    };
    const std::string haystack = lower(text), needle = lower(term);
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) {
        size_t end = at + needle.size();
        if (end < haystack.size() && haystack[end] == 's') ++end;
        const bool starts = at == 0 || !is_english_word_character(haystack[at - 1]);
        const bool ends = end == haystack.size() || !is_english_word_character(haystack[end]);
        if (starts && ends) return true;
    }
    return false;
}

bool holds_pattern(std::string_view text, std::string_view pattern) {
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
                              input, UREGEX_CASE_INSENSITIVE, status);
    EXPECT_TRUE(U_SUCCESS(status)) << "not a pattern: " << pattern;
    return U_SUCCESS(status) && matcher.find();
}

TEST(Glossary, EveryCatalogueUsesTheGlossarysWordsAndNoneTheyReplaced) {
    const ui_kit::TextCatalog catalogues[] = {app_catalog(English), ui_kit::kit_catalog(English),
                                              ui_kit::dialog_catalog(English), update::update_catalog(English)};
    for (const GlossaryTerm& c : kGlossaryTerms) {
        SCOPED_TRACE(std::string(ui_kit::language_tag(c.language)) + " \"" + std::string(c.term) + "\"");
        size_t rows = 0;
        for (const ui_kit::TextCatalog& catalogue : catalogues) {
            const ui_kit::CatalogTable* table = nullptr;
            for (const ui_kit::CatalogTable& t : catalogue.tables) {
                if (t.code == c.language) table = &t;
            }
            ASSERT_NE(table, nullptr);
            for (const ui_kit::CatalogRow& english : catalogue.base) {
                if (english.key != c.term && !holds_english_term(english.text, c.term)) continue;
                ++rows;
                const std::string_view text = ui_kit::find_catalog_entry(table->rows, english.key).value_or("");
                if (!c.required.empty()) {
                    EXPECT_TRUE(holds_pattern(text, c.required)) << english.key << ": " << text;
                }
                for (const std::string_view word : c.forbidden) EXPECT_FALSE(holds_pattern(text, word)) << english.key << ": " << text;
            }
        }
        EXPECT_GT(rows, 0u) << "no row holds the term";
    }
}

}  // namespace
}  // namespace veltrane
