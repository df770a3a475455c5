// The texts behind the read-only sheets, as exact strings and tables: the diagnostics and about
// information texts, the notices parser and its filter, and the shortcuts filter and key rewriting.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <string>
#include <vector>

#include "ui_kit/dialogs/about_sheet.h"
#include "ui_kit/dialogs/error/error_event_sheet.h"
#include "ui_kit/dialogs/notices/notices_text.h"
#include "ui_kit/dialogs/shortcuts/shortcuts_model.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/i18n/language_code.h"
#include "ui_kit/i18n/search_text.h"

namespace veltrane::ui_kit {
namespace {

// The platform line as uname(1) would give it, independently of the code under test.
std::string platform_line() {
    utsname names{};
    // EXPECT is used because ASSERT needs a function that returns void, and this one returns the
    // line.
    EXPECT_EQ(uname(&names), 0);
    // On a 64-bit Intel Linux machine this gives "Platform: Linux · x86_64".
    return std::string("Platform: ") + names.sysname + " \u00b7 " + names.machine;
}

// Compares the whole text, so the order of the lines, their labels and each line feed are fixed.
TEST(InfoTexts, DiagnosticsTextLineByLine) {
    const DialogTexts& english = dialog_texts_for(language::English);
    // The part that every case shares. It ends without a line feed, so the details must bring
    // their own.
    const std::string head = "Product: Veltrane v0.1.1\nBuild: Official Direct Release\n" + platform_line() +
                             "\nSummary: The file could not be read.";
    struct Case {
        const char* what;
        std::optional<std::string_view> details;
        std::string expected;
    };
    // Missing, empty and blank details all leave out the Details heading, and a no-break space
    // counts as blank. Other details are appended untouched, with their leading spaces and final
    // line feed.
    const Case cases[] = {
        {"no details", std::nullopt, head},
        {"empty details", std::string_view(""), head},
        {"white space only", std::string_view(" \n\t\u00a0 "), head},
        {"details kept unchanged", std::string_view("  at decode()\nline 2\n"), head + "\nDetails:\n  at decode()\nline 2\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(build_diagnostics_text("Veltrane", "0.1.1", "The file could not be read.", c.details, english),
                  c.expected)
            << c.what;
    }
    EXPECT_EQ(std::count(head.begin(), head.end(), '\n'), 3);  // four lines without details
    // Only the build's value is translated. The labels stay English, so a report has the same
    // structure in each language.
    const std::string german =
        build_diagnostics_text("Veltrane", "0.1.1", "Fehler", std::nullopt, dialog_texts_for(language::German));
    EXPECT_EQ(german, "Product: Veltrane v0.1.1\nBuild: Offizielle Direktversion\n" + platform_line() + "\nSummary: Fehler");
}

// The optional rows grow step by step: extra rows, then a final row as well, then neither.
TEST(InfoTexts, AboutInformationText) {
    const AboutRow rows[] = {{"Output", "48 kHz · 24-bit"}, {"Chain", "Tone → Limit"}};
    AboutSheet sheet;
    sheet.product = "Veltrane";
    sheet.version = "0.1.1";
    sheet.extra_rows = rows;
    // Ends without a line feed; each further row is expected to put one in front of itself, which
    // is why the full text has none at its end.
    const std::string base = "Veltrane v0.1.1\nBuild: Official Direct Release\n" + platform_line();
    EXPECT_EQ(build_about_info_text(sheet, dialog_texts_for(language::English)),
              base + "\nOutput: 48 kHz · 24-bit\nChain: Tone → Limit");
    // The final row comes after the extra rows, however many there are.
    sheet.final_row = AboutRow{"Host", "Standalone"};
    const std::string with_final = build_about_info_text(sheet, dialog_texts_for(language::English));
    EXPECT_EQ(with_final, base + "\nOutput: 48 kHz · 24-bit\nChain: Tone → Limit\nHost: Standalone");
    EXPECT_NE(with_final.back(), '\n');
    // With both gone the text must stop right after the platform line.
    sheet.extra_rows = {};
    sheet.final_row.reset();
    EXPECT_EQ(build_about_info_text(sheet, dialog_texts_for(language::German)),
              "Veltrane v0.1.1\nBuild: Offizielle Direktversion\n" + platform_line());
}

// Pins how a paragraph's first line is split into a title and a licence, and that the rest becomes
// the body. When a rule for the split fails, the whole heading stays the title.
TEST(InfoTexts, NoticeHeadings) {
    struct Case {
        std::string paragraph;
        std::string title;
        // Holds no value when the heading is not split.
        std::optional<std::string> licence;
        std::string body;
    };
    // 52 letters, so that with the four bytes of " mit" the licence is exactly 56 bytes long. The
    // case after it has a second space and reaches 57, one too many.
    const std::string tag56(56 - 4, 'x');
    // The separator is an em dash or a hyphen with spaces around it, and the em dash wins: "A — B
    // - MIT" gives A and "B - MIT". The right side must also contain a licence word, in either
    // case of letters, which "notes" does not.
    const Case cases[] = {
        {"Roboto \u2014 Apache License 2.0", "Roboto", "Apache License 2.0", ""},
        {"Roboto - Apache License 2.0", "Roboto", "Apache License 2.0", ""},
        {"A \u2014 B - MIT", "A", "B - MIT", ""},                          // split at the em dash only
        {"Readme - notes", "Readme - notes", std::nullopt, ""},           // no licence word
        {"Inter \u2014", "Inter \u2014", std::nullopt, ""},                 // no separator with its space
        {"Inter \u2014 ", "Inter \u2014", std::nullopt, ""},                // trimmed first
        {"\u2014 MIT", "\u2014 MIT", std::nullopt, ""},
        {" \u2014 MIT", "\u2014 MIT", std::nullopt, ""},                    // trimmed before splitting
        {"Name \u2014 " + tag56 + " mit", "Name", tag56 + " mit", ""},     // 56 bytes: a pill
        {"Name \u2014 " + tag56 + "  mit", "Name \u2014 " + tag56 + "  mit", std::nullopt, ""},  // 57: the title
        {"FreeType - The FreeType Project LICENSE\n  Portions © The FreeType Project.\nSee FTL.TXT. ",
         "FreeType", "The FreeType Project LICENSE", "Portions © The FreeType Project.\nSee FTL.TXT."},
        {"zlib\r\nCopyright Jean-loup Gailly", "zlib", std::nullopt, "Copyright Jean-loup Gailly"},
    };
    for (const Case& c : cases) {
        const NoticeEntry entry = parse_notice_entry(c.paragraph);
        EXPECT_EQ(entry.title, c.title) << c.paragraph;
        EXPECT_EQ(entry.licence.has_value(), c.licence.has_value()) << c.paragraph;
        // The values are compared only when both exist; the check above has already reported a
        // mismatch, and reading an empty optional would be undefined.
        if (entry.licence && c.licence) {
            EXPECT_EQ(*entry.licence, *c.licence) << c.paragraph;
        }
        EXPECT_EQ(entry.body, c.body) << c.paragraph;
    }
}

// Comparing the titles in order also checks how many entries there are, so a blank paragraph
// turned into an entry would show up.
TEST(InfoTexts, NoticeParagraphs) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> titles;
    };
    // A line of white space counts as blank, and a run of blank lines separates only once.
    // Carriage returns must neither hide a blank line nor stay in a title.
    const Case cases[] = {
        {"a line of spaces separates", "One\nbody\n   \nTwo\nbody", {"One", "Two"}},
        {"three blank lines are one", "One\n\n\n\nTwo", {"One", "Two"}},
        {"no line feed", "Only a heading", {"Only a heading"}},
        {"only blank lines", "\n  \n\t\n", {}},
        {"empty", "", {}},
        {"carriage returns", "One\r\n\r\nTwo\r\n", {"One", "Two"}},
        {"leading blank lines", "\n\nOne\nbody", {"One"}},
    };
    for (const Case& c : cases) {
        const std::vector<NoticeEntry> entries = parse_notices(c.text);
        std::vector<std::string> titles;
        for (const NoticeEntry& e : entries) titles.emplace_back(e.title);
        EXPECT_EQ(titles, c.titles) << c.what;
    }
    const std::vector<NoticeEntry> one = parse_notices("Only a heading");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0].body.empty());
}

TEST(InfoTexts, NoticeSearch) {
    // The three entries hold the searched words in different places: in the body, in the licence,
    // and in a title with letters beyond ASCII.
    const NoticeEntry inter = parse_notice_entry("Inter\nCopyright the Inter Project Authors.\nLicensed under the OFL.");
    const NoticeEntry roboto = parse_notice_entry("Roboto \u2014 Apache License 2.0\nCopyright Google.");
    const NoticeEntry cyrillic = parse_notice_entry("ЗВУК Library\nÄrger-free.");
    struct Case {
        const NoticeEntry* entry;
        const char* query;
        bool shown;
    };
    // An empty query shows everything. The padded "  OFL " and the lower-case "ofl" must find the
    // same entry, so neither outer spaces nor case may count.
    const Case cases[] = {
        {&inter, "", true},
        {&inter, "ofl", true},       // in the body only
        {&inter, "  OFL ", true},
        {&roboto, "apache", true},   // in the licence only
        {&roboto, "ofl", false},
        {&cyrillic, "звук", true},   // non-ASCII letters fold too
        {&cyrillic, "ärger", true},
        {&cyrillic, "sound", false},
    };
    for (const Case& c : cases) {
        // The query is prepared before matching, as notice_matches takes the prepared form and not
        // the typed text.
        EXPECT_EQ(notice_matches(*c.entry, prepare_search_query(c.query)), c.shown) << c.query;
    }
}

TEST(InfoTexts, ShortcutKeysRewritten) {
    // "Ctrl / Cmd+Z" names two modifiers for one key and would read Ctrl twice after the
    // rewriting, so it collapses to "Ctrl+Z". "Cmd+Z / Cmd+Shift+Z" holds two different shortcuts,
    // so both remain.
    const std::pair<const char*, const char*> cases[] = {
        {"Cmd+Shift+O", "Ctrl+Shift+O"}, {"Option+Cmd+S", "Alt+Ctrl+S"}, {"Ctrl / Cmd+Z", "Ctrl+Z"},
        {"Ctrl/Cmd+C", "Ctrl+C"}, {"Cmd", "Ctrl"}, {"Option", "Alt"}, {"Space", "Space"},
        {"Cmd+Z / Cmd+Shift+Z", "Ctrl+Z / Ctrl+Shift+Z"},
    };
    for (const auto& [keys, expected] : cases) EXPECT_EQ(normalize_shortcut_label(keys), expected) << keys;
}

// A row must pass both the query and the chosen category. The query may match the label, the keys
// as written, the rewritten keys or the category's title.
TEST(InfoTexts, ShortcutFilter) {
    const ShortcutRow transport[] = {{"Space", "Play or pause"}, {"Shift+Space", "Play from start"}};
    const ShortcutRow editing[] = {{"Cmd+Z", "Undo"}, {"Cmd+Shift+Z / Ctrl+Y", "Redo"}, {"Ctrl++", "Zoom in"}};
    // C++ has no arrays of length zero, so the empty category is a span of length 0 over an array
    // of one.
    const ShortcutRow empty_rows[1] = {};
    const ShortcutCategory categories[] = {
        {"Transport", transport, IconId::SlidersVertical},
        {"Editing", editing, IconId::Trash},
        {"Empty", std::span(empty_rows, 0), IconId::Search}};
    struct Case {
        const char* query;
        // A position in categories, or no value for all of them.
        std::optional<size_t> selected;
        std::vector<std::string> rows;  // "category/label"
    };
    // "cmd" misses "Ctrl++" because only the keys as written contain it, while "ctrl" finds all
    // three editing rows since Cmd is rewritten to Ctrl. A match on a category's title lists all
    // its rows.
    const Case cases[] = {
        {"", std::nullopt, {"Transport/Play or pause", "Transport/Play from start", "Editing/Undo", "Editing/Redo",
                            "Editing/Zoom in"}},
        {"  shift ", std::nullopt, {"Transport/Play from start", "Editing/Redo"}},
        {"SHIFT", std::nullopt, {"Transport/Play from start", "Editing/Redo"}},
        {"ctrl", std::nullopt, {"Editing/Undo", "Editing/Redo", "Editing/Zoom in"}},  // through the rewritten keys
        {"cmd", std::nullopt, {"Editing/Undo", "Editing/Redo"}},                       // through the keys as written
        {"transport", std::nullopt, {"Transport/Play or pause", "Transport/Play from start"}},  // the category title
        {"", size_t{1}, {"Editing/Undo", "Editing/Redo", "Editing/Zoom in"}},
        {"play", size_t{1}, {}},  // both must hold
        {"", size_t{2}, {}},      // a category without rows is never listed
        {"nothing", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        // The query goes in as typed: filter_shortcuts itself has to deal with spaces and case,
        // unlike notice_matches.
        const FilteredShortcuts filtered = filter_shortcuts(categories, c.query, c.selected);
        std::vector<std::string> rows;
        for (const FilteredCategory& category : filtered.categories) {
            // The index must refer to the unfiltered list, so that it still selects the right
            // category when earlier ones have been dropped.
            EXPECT_EQ(category.title, categories[category.index].title);
            for (const FilteredRow& row : category.rows) rows.push_back(std::string(category.title) + "/" + std::string(row.label));
        }
        EXPECT_EQ(rows, c.rows) << c.query;
    }
    const FilteredShortcuts ctrl = filter_shortcuts(categories, "ctrl", std::nullopt);
    ASSERT_EQ(ctrl.categories.size(), 1u);
    // The row carries the rewritten keys, although its source says "Cmd+Shift+Z / Ctrl+Y".
    EXPECT_EQ(ctrl.categories[0].rows[1].keys, "Ctrl+Shift+Z / Ctrl+Y");
    // Transport has no match and falls out, so Editing comes first in the result yet keeps its
    // original index 1.
    EXPECT_EQ(ctrl.categories[0].index, 1u);
}

}  // namespace
}  // namespace veltrane::ui_kit
