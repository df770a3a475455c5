/*
 * Checks the lookup chain of text catalogues, first on small hand-made tables and then on the
 * kit's own catalogue. The hand-made rows are shaped so that a wrong turn, such as reading a
 * second table of the same language or matching part of a key, gives a text other than the
 * expected one. The last test counts heap allocations over hits and misses alike, since a lookup
 * should return a view of existing text.
 */
#include "ui_kit/i18n/text_catalog.h"

#include <gtest/gtest.h>

#include "base/test_support/allocation_counter.h"
#include "ui_kit/i18n/kit_catalog.h"

namespace veltrane::ui_kit {
namespace {

using namespace language;

// A small catalogue: German has a table that misses one key and holds one the base lacks; Russian has an
// empty table; French has two tables, of which only the first counts.
constexpr CatalogRow kBase[] = {{"ok", "OK"}, {"close", "Close"}, {"only.english", "Only English"}, {"", "Empty key"}};
constexpr CatalogRow kGerman[] = {{"close", "Schließen"}, {"ok", "OK"}, {"only.german", "Nur Deutsch"}};
constexpr CatalogRow kFrenchFirst[] = {{"close", "Fermer"}};
// "ok" is here but not in the first French table, so D’accord would appear if the search went on
// to this table; the expected text is the base's OK.
constexpr CatalogRow kFrenchSecond[] = {{"close", "Clore"}, {"ok", "D’accord"}};
constexpr CatalogRow kDuplicated[] = {{"close", "First"}, {"close", "Second"}};
constexpr CatalogTable kTables[] = {
    {German, kGerman}, {Russian, {}}, {French, kFrenchFirst}, {French, kFrenchSecond}, {Japanese, kDuplicated}};

TEST(TextCatalog, LooksUpTheActiveLanguageThenEnglishThenTheKey) {
    struct Case {
        LanguageCode active;
        std::string_view key;
        std::string_view text;
    };
    // A key found nowhere comes back as it was passed. For German, "Close" gives Close for that
    // reason: a match that ignored case would give Schließen.
    const Case cases[] = {
        {German, "close", "Schließen"},
        {German, "only.english", "Only English"},  // missing in the translation
        {German, "only.german", "Nur Deutsch"},
        {German, "no.such.key", "no.such.key"},
        {English, "close", "Close"},
        {English, "only.german", "only.german"},  // English never reads a table
        {None, "close", "Close"},
        {Russian, "close", "Close"},        // a table without rows counts as missing
        {Korean, "close", "Close"},         // no table for the code
        {French, "ok", "OK"},               // only the first French table is searched
        {French, "close", "Fermer"},
        {Japanese, "close", "First"},       // the first row with the key
        {German, "Close", "Close"},         // keys compare byte for byte
        {German, "close ", "close "},
        {German, "", "Empty key"},
    };
    for (const Case& c : cases) {
        const TextCatalog catalog{kBase, kTables, c.active};
        EXPECT_EQ(translate_text(catalog, c.key), c.text) << int(c.active) << " " << c.key;
    }
}

TEST(TextCatalog, FindEntryComparesWholeKeys) {
    EXPECT_EQ(find_catalog_entry(kBase, "ok"), "OK");
    EXPECT_EQ(find_catalog_entry(kBase, "o"), std::nullopt);
    EXPECT_EQ(find_catalog_entry(kBase, "okay"), std::nullopt);
    EXPECT_EQ(find_catalog_entry({}, "ok"), std::nullopt);
    // The explicit length keeps the NUL and the x in the view; without it the view would end at
    // the NUL and equal "ok".
    const std::string_view with_nul("ok\0x", 4);
    EXPECT_EQ(find_catalog_entry(kBase, with_nul), std::nullopt);
}

TEST(KitCatalog, LookupsOfTheKitCatalogue) {
    EXPECT_EQ(translate_kit_key(German, "window.close"), "Schließen");
    EXPECT_EQ(translate_kit_key(English, "window.close"), "Close");
    EXPECT_EQ(translate_kit_key(None, "window.close"), "Close");
    EXPECT_EQ(translate_kit_key(Japanese, "no.such.key"), "no.such.key");
    EXPECT_EQ(translate_kit_key(77, "menu.help"), "Help");
    EXPECT_EQ(translate_text(kit_catalog(French), "keyboard.escape"), "Échap");
    // first(8) needs at least eight tables, and the fallback to Close holds only while Russian's
    // table is not among those eight, so reordering or shortening the kit's tables affects this
    // check.
    const TextCatalog without_russian{kit_catalog(Russian).base, kit_catalog(Russian).tables.first(8), Russian};
    EXPECT_EQ(translate_text(without_russian, "window.close"), "Close");
}

TEST(KitCatalog, AboutTitleNamesTheProduct) {
    EXPECT_EQ(about_title_text(English), "About Veltrane");
    EXPECT_EQ(about_title_text(German), "Über Veltrane");
    EXPECT_EQ(about_title_text(Japanese), "Veltrane について");
    EXPECT_EQ(about_title_text(None), "About Veltrane");
}

TEST(KitCatalog, LookupsAllocateNothing) {
    // Summing the sizes uses each result, and the final check that the sum is above zero shows
    // that the lookups returned text.
    size_t total = 0;
    test_support::AllocationCounter counter;
    for (const LanguageCode code : {English, SimplifiedChinese, German, Russian, None}) {
        total += translate_kit_key(code, "roll.strip").size();
        total += translate_kit_key(code, "no.such.key").size();
        total += translate_text(kit_catalog(code), "window.close").size();
        total += find_catalog_entry(kit_catalog(code).base, "value.edit_hint").value_or("").size();
    }
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(counter.frees(), 0u);
    EXPECT_GT(total, 0u);
}

}  // namespace
}  // namespace veltrane::ui_kit
