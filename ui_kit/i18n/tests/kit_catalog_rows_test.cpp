// The kit catalogue's translations against its English base: every key in every language, the same
// row_placeholders, the typographic marks, and the texts the design gives byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "ui_kit/i18n/catalog_template.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/kit_catalog_tables.h"

namespace veltrane::ui_kit {
namespace {

// Written out rather than taken from the base, so a key that vanishes from the base and every
// table at once is still noticed. Adding a key means raising this number.
constexpr size_t kKitKeys = 130;

size_t count_of(std::string_view text, std::string_view mark) {
    size_t n = 0;
    // The search goes on after the whole mark, so matches do not overlap: five dots in a row hold
    // "..." once. The mark must not be empty, since an empty one is found without moving the
    // search on.
    for (size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, at + mark.size())) ++n;
    return n;
}

std::multiset<std::string_view> row_placeholders(std::string_view text) {
    // Order is dropped because languages place the names differently: German page.summary runs
    // {start}, {end}, {total} and the Japanese one {total}, {start}, {end}, yet both sets are
    // equal. Repeats still count.
    std::multiset<std::string_view> names;
    for (const auto& piece : read_catalog_template(text)) {
        if (piece.kind == CatalogTemplatePiece::Kind::Placeholder) names.insert(piece.text);
    }
    return names;
}

// Every row of every translation with its English row.
template <typename Check>
void for_each_translated_row(Check&& check) {
    for (const CatalogTable& table : kit_language_tables()) {
        for (const CatalogRow& english : kit_base_rows()) {
            // A row missing from a table reaches the check as an empty text, which fails there if
            // the English text has a placeholder or mark; EveryKeyHasItsOwnTextInEveryLanguage
            // reports the rest.
            check(table.code, english, find_catalog_entry(table.rows, english.key).value_or(""));
        }
    }
}

TEST(KitCatalogRows, ATableForEachTranslationInCodeOrderWithTheBasesKeysInItsOrder) {
    // The sizes are checked with ASSERT, which leaves the test on failure, because the lines after
    // them read the ends and index by those sizes.
    ASSERT_EQ(kit_base_rows().size(), kKitKeys);
    EXPECT_EQ(kit_base_rows().front().key, "window.close");
    EXPECT_EQ(kit_base_rows().back().key, "card.label");
    ASSERT_EQ(kit_language_tables().size(), SUPPORTED_LANGUAGES.size() - 1);
    for (size_t i = 0; i < kit_language_tables().size(); ++i) {
        const CatalogTable& table = kit_language_tables()[i];
        // English is code 0 and has no table, so the table at index 0 is for code 1. The next test
        // relies on this when it picks a language's table by code - 1.
        EXPECT_EQ(table.code, i + 1);
        ASSERT_EQ(table.rows.size(), kKitKeys) << int(table.code);
        for (size_t row = 0; row < kKitKeys; ++row) EXPECT_EQ(table.rows[row].key, kit_base_rows()[row].key);
    }
}

TEST(KitCatalogRows, EveryKeyHasItsOwnTextInEveryLanguage) {
    for (const CatalogRow& english : kit_base_rows()) {
        EXPECT_FALSE(english.text.empty()) << english.key;
        EXPECT_EQ(translate_kit_key(language::English, english.key), english.text);
        for (LanguageCode code = 1; code < SUPPORTED_LANGUAGES.size(); ++code) {
            const auto own = find_catalog_entry(kit_language_tables()[code - 1].rows, english.key);
            ASSERT_TRUE(own.has_value()) << english.key << " in " << int(code);
            EXPECT_FALSE(own->empty()) << english.key << " in " << int(code);
            // Compares addresses, not characters. A lookup that fell back to English would give
            // the same characters where both texts read alike, as with "Esc" in German, and only
            // the pointer shows which table the text came from.
            EXPECT_EQ(translate_kit_key(code, english.key).data(), own->data())
                << english.key << " in " << int(code) << " comes from its own table";
        }
    }
}

TEST(KitCatalogRows, TranslationsKeepThePlaceholdersOfTheirEnglishText) {
    for_each_translated_row([](LanguageCode code, const CatalogRow& english, std::string_view text) {
        const auto names = row_placeholders(english.text);
        EXPECT_EQ(row_placeholders(text), names) << english.key << " in " << int(code) << ": " << text;
        std::vector<CatalogArg> values;
        // A name that occurs twice is passed twice, with the same value. The value has no braces,
        // so a brace left after filling belongs to the text itself: "{start}–{end} von {total}"
        // has to become "7–7 von 7".
        for (const std::string_view name : names) values.push_back({name, "7"});
        const std::string filled = format_catalog_text(text, values);
        EXPECT_EQ(filled.find_first_of("{}"), std::string::npos) << english.key << " in " << int(code) << ": " << filled;
    });
}

TEST(KitCatalogRows, TranslationsKeepTheMarksOfTheirEnglishText) {
    for_each_translated_row([](LanguageCode code, const CatalogRow& english, std::string_view text) {
        const auto where = [&] { return std::string(english.key) + " in " + std::to_string(code) + ": " + std::string(text); };
        EXPECT_EQ(count_of(text, "\u2026"), count_of(english.text, "\u2026")) << where() << " (ellipsis)";
        // Three dots are allowed here where the English text has them, and only as often;
        // transport.starting is such a text.
        EXPECT_EQ(count_of(text, "..."), count_of(english.text, "...")) << where() << " (three dots)";
        EXPECT_EQ(count_of(text, " \u00B7 "), count_of(english.text, " \u00B7 ")) << where() << " (middle dots)";
        // The range is searched for as one string, so a hyphen for the en dash, a space inside or
        // the two ends swapped all lower the count.
        EXPECT_EQ(count_of(text, "{start}\u2013{end}"), count_of(english.text, "{start}\u2013{end}")) << where() << " (range)";
    });
    for (LanguageCode code = 1; code < SUPPORTED_LANGUAGES.size(); ++code) {
        const std::string_view summary = translate_kit_key(code, "sparkline.summary");
        EXPECT_TRUE(summary.find("  (") != std::string_view::npos || summary.find("  \uFF08") != std::string_view::npos)
            << int(code) << ": two spaces before the bracket in " << summary;
        // The count above would accept the dots anywhere in the text; here they have to end it.
        EXPECT_TRUE(translate_kit_key(code, "transport.starting").ends_with("...")) << int(code);
    }
}

TEST(KitCatalogRows, TextsTheDesignGivesAreKeptByteForByte) {
    struct Case {
        LanguageCode code;
        std::string_view key;
        std::string_view text;
    };
    // The codes are written as numbers, in the order of the language table: 1 Simplified Chinese,
    // 2 Traditional Chinese, 3 Japanese, 4 Korean, 5 German, 6 French, 7 Spanish, 8 Portuguese, 9
    // Russian. The few and many rows of command.count are there for every translation, though only
    // in Russian do the two differ.
    const Case cases[] = {
        {1, "window.close", "关闭"},
        {2, "window.close", "關閉"},
        {3, "window.close", "閉じる"},
        {4, "window.close", "닫기"},
        {5, "window.close", "Schließen"},
        {6, "window.close", "Fermer"},
        {7, "window.close", "Cerrar"},
        {8, "window.close", "Fechar"},
        {9, "window.close", "Закрыть"},
        {1, "select.custom", "自定义"},
        {2, "select.custom", "自訂"},
        {3, "select.custom", "カスタム"},
        {4, "select.custom", "사용자 설정"},
        {5, "select.custom", "Eigener Klang"},
        {6, "select.custom", "Personnalisé"},
        {7, "select.custom", "Personalizado"},
        {8, "select.custom", "Personalizado"},
        {9, "select.custom", "Свой звук"},
        {1, "page.summary", "第 {start}–{end} 项，共 {total} 项"},
        {2, "page.summary", "第 {start}–{end} 項，共 {total} 項"},
        {3, "page.summary", "{total} 件中 {start}–{end} 件"},
        {4, "page.summary", "전체 {total}개 중 {start}–{end}개"},
        {5, "page.summary", "{start}–{end} von {total}"},
        {6, "page.summary", "{start}–{end} sur {total}"},
        {7, "page.summary", "{start}–{end} de {total}"},
        {8, "page.summary", "{start}–{end} de {total}"},
        {9, "page.summary", "{start}–{end} из {total}"},
        {1, "gain.input", "输入 dB"},
        {2, "gain.input", "輸入 dB"},
        {3, "gain.input", "入力 dB"},
        {4, "gain.input", "입력 dB"},
        {5, "gain.input", "Eingang dB"},
        {6, "gain.input", "Entrée dB"},
        {7, "gain.input", "Entrada dB"},
        {8, "gain.input", "Entrada dB"},
        {9, "gain.input", "Вход дБ"},
        {1, "bar.pass", "第 {pass} 遍，共 {count} 遍"},
        {2, "bar.pass", "第 {pass} 遍，共 {count} 遍"},
        {3, "bar.pass", "全{count}回中{pass}回目"},
        {4, "bar.pass", "총 {count}회 중 {pass}회차"},
        {5, "bar.pass", "Durchlauf {pass} von {count}"},
        {6, "bar.pass", "Passage {pass} sur {count}"},
        {7, "bar.pass", "Pasada {pass} de {count}"},
        {8, "bar.pass", "Passagem {pass} de {count}"},
        {9, "bar.pass", "Проход {pass} из {count}"},
        {1, "command.count.few", "{count} 个命令"},
        {2, "command.count.few", "{count} 個指令"},
        {3, "command.count.few", "{count} 件のコマンド"},
        {4, "command.count.few", "명령 {count}개"},
        {5, "command.count.few", "{count} Befehle"},
        {6, "command.count.few", "{count} commandes"},
        {7, "command.count.few", "{count} comandos"},
        {8, "command.count.few", "{count} comandos"},
        {9, "command.count.few", "{count} команды"},
        {1, "command.count.many", "{count} 个命令"},
        {2, "command.count.many", "{count} 個指令"},
        {3, "command.count.many", "{count} 件のコマンド"},
        {4, "command.count.many", "명령 {count}개"},
        {5, "command.count.many", "{count} Befehle"},
        {6, "command.count.many", "{count} commandes"},
        {7, "command.count.many", "{count} comandos"},
        {8, "command.count.many", "{count} comandos"},
        {9, "command.count.many", "{count} команд"},
        {1, "keyboard.escape", "Esc"},
        {2, "keyboard.escape", "Esc"},
        {3, "keyboard.escape", "エスケープ"},
        {4, "keyboard.escape", "이스케이프"},
        {5, "keyboard.escape", "Esc"},
        {6, "keyboard.escape", "Échap"},
        {7, "keyboard.escape", "Esc"},
        {8, "keyboard.escape", "Esc"},
        {9, "keyboard.escape", "Esc"},
        {1, "about.title", "关于 {product}"},
        {2, "about.title", "關於 {product}"},
        {3, "about.title", "{product} について"},
        {4, "about.title", "{product} 정보"},
        {5, "about.title", "Über {product}"},
        {6, "about.title", "À propos de {product}"},
        {7, "about.title", "Acerca de {product}"},
        {8, "about.title", "Sobre {product}"},
        {9, "about.title", "О программе {product}"},
        {5, "value.decrease", "Wert verringern"},
        {5, "value.increase", "Wert erhöhen"},
    };
    // Nine keys in nine languages make 81 rows, and the two German value.* rows make 83. A row
    // lost in an edit stops the build.
    static_assert(std::size(cases) == 83);
    for (const Case& c : cases) EXPECT_EQ(translate_kit_key(c.code, c.key), c.text) << c.key << " in " << int(c.code);
}

TEST(KitCatalogRows, RussianPluralFormsFollowTheirCategories) {
    // Russian uses one for 1 or 21, few for 2 or 22, many for 5 or 11 and other for fractions such
    // as 1.5. The other form reads like few, as a fraction takes the same case. The rows are read
    // by key here; no number is turned into a category.
    EXPECT_EQ(translate_kit_key(language::Russian, "command.count.one"), "{count} команда");
    EXPECT_EQ(translate_kit_key(language::Russian, "command.count.other"), "{count} команды");
    EXPECT_EQ(translate_kit_key(language::Russian, "search.result.one"), "{count} результат");
    EXPECT_EQ(translate_kit_key(language::Russian, "search.result.few"), "{count} результата");
    EXPECT_EQ(translate_kit_key(language::Russian, "search.result.many"), "{count} результатов");
    EXPECT_EQ(translate_kit_key(language::Russian, "search.result.other"), "{count} результата");
}

}  // namespace
}  // namespace veltrane::ui_kit
