/*
 * Pins down the template syntax by example: which braces count as placeholders, what is left as
 * written, and how the reader cuts a template into pieces. The middle test goes through the kit's
 * real rows, so it also fails when the wording of "page.summary" changes in English or Japanese.
 */
#include "ui_kit/i18n/catalog_template.h"

#include <gtest/gtest.h>

#include "ui_kit/i18n/kit_catalog.h"

namespace veltrane::ui_kit {
namespace {

TEST(CatalogTemplate, FillsPlaceholdersAndKeepsEverythingElseAsWritten) {
    struct Case {
        std::string_view template_text;
        std::vector<CatalogArg> arguments;
        std::string_view expected;
    };
    // Braces pair up from the left: "{{{product}}}" reads as "{{", "{product}", "}}" and gives
    // "{Veltrane}". In "{a{b}" the first brace never closes around a valid name, so it stays as
    // text and "{b}" is filled, even when "a" has a value too. The malformed names come with a
    // matching argument, which shows that their form, not a missing value, leaves them unfilled.
    const Case cases[] = {
        {"{start}–{end} of {total}", {{"start", "1"}, {"end", "20"}, {"total", "57"}}, "1–20 of 57"},
        {"{total} 件中 {start}–{end} 件", {{"start", "1"}, {"end", "20"}, {"total", "57"}}, "57 件中 1–20 件"},
        {"{{product}}", {{"product", "Veltrane"}}, "{product}"},
        {"{{{product}}}", {{"product", "Veltrane"}}, "{Veltrane}"},
        {"{missing}", {{"product", "Veltrane"}}, "{missing}"},
        {"{}", {{"", "x"}}, "{}"},
        {"{1x}", {{"1x", "x"}}, "{1x}"},
        {"{a b}", {{"a b", "x"}}, "{a b}"},
        {"{a{b}", {{"b", "7"}}, "{a7"},
        {"{a{b}", {{"a", "1"}, {"b", "7"}}, "{a7"},
        {"tail {", {}, "tail {"},
        {"tail {name", {{"name", "x"}}, "tail {name"},
        {"a } b", {}, "a } b"},
        {"}}", {}, "}"},
        {"}", {}, "}"},
        {"{_x9}", {{"_x9", "ok"}}, "ok"},
        {"{é}", {{"é", "x"}}, "{é}"},
        {"{product}", {{"product", "{product}"}}, "{product}"},  // values are inserted literally
        {"{product} and {product}", {{"product", "V"}}, "V and V"},
        {"{n}", {{"n", "first"}, {"n", "second"}}, "first"},  // the first argument with the name
        {"no placeholders", {{"unused", "x"}}, "no placeholders"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_catalog_text(c.template_text, c.arguments), c.expected) << c.template_text;
    }
}

// Japanese puts the total first, so the same arguments show that filling goes by name and not by
// position.
TEST(CatalogTemplate, KitPageSummaryInEnglishAndJapanese) {
    const CatalogArg page[] = {{"start", "1"}, {"end", "20"}, {"total", "57"}};
    EXPECT_EQ(format_catalog_text(translate_kit_key(language::English, "page.summary"), page), "1–20 of 57");
    EXPECT_EQ(format_catalog_text(translate_kit_key(language::Japanese, "page.summary"), page), "57 件中 1–20 件");
}

TEST(CatalogTemplate, ReaderSplitsIntoTextAndPlaceholders) {
    using Kind = CatalogTemplatePiece::Kind;
    // Each doubled brace becomes a text piece of its own, not joined to its neighbours, and the
    // unclosed "{x y" stays one text piece.
    const auto pieces = read_catalog_template("Pass {pass} of {{count}} {x y");
    std::vector<std::pair<Kind, std::string_view>> seen;
    for (const auto& piece : pieces) seen.emplace_back(piece.kind, piece.text);
    const std::vector<std::pair<Kind, std::string_view>> expected = {
        {Kind::Text, "Pass "}, {Kind::Placeholder, "pass"}, {Kind::Text, " of "}, {Kind::Text, "{"},
        {Kind::Text, "count"}, {Kind::Text, "}"},           {Kind::Text, " "},    {Kind::Text, "{x y"}};
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace veltrane::ui_kit
