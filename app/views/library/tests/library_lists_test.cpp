// The library pane's plain rules: the item list over search, section, favourites, stars and library; the
// suggestion triples from band records; the current library entry; section tile styles; the card's
// height, texts and progress.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/text/studio_names.h"
#include "app/views/library/assist_card.h"
#include "app/views/library/library_items.h"
#include "app/views/library/preset_menu.h"
#include "app/views/library/preset_rows.h"
#include "app/views/library/section_tile.h"
#include "core/mixbus/factory_presets.h"
#include "engine/analysis/live_view_state.h"
#include "engine/documents/preset_library.h"

namespace veltrane::library_lists_tests {

constexpr ui_kit::LanguageCode English = ui_kit::language::English;
constexpr ui_kit::LanguageCode German = ui_kit::language::German;

// The identifier's byte goes into its last place, so the star key, a big-endian number, is that
// byte in decimal: entry 3 has the star "3". The revision takes the same byte in its first place.
LibraryEntry lists_entry(std::string name, uint8_t id_byte, Patch patch = default_patch()) {
    LibraryEntry e{std::move(name), patch, {}, {}};
    e.id.bytes[15] = id_byte;
    e.revision.bytes[0] = id_byte;
    return e;
}

// Items as short texts: "My presets 2" or "Rock 6" for headers, "#13" for factory rows, the name for library rows.
std::vector<std::string> describe(const std::vector<LibraryItem>& items) {
    std::vector<std::string> out;
    for (const LibraryItem& item : items) {
        switch (item.kind) {
            case LibraryItem::Kind::Header:
                // Library headers are told apart by their section value; any other section value
                // is read as a genre number.
                out.push_back((item.section == LibraryItem::kMyPresetsSection
                                   ? std::string("My presets")
                                   : std::string(genre_name(English, static_cast<Genre>(item.section)))) +
                              " " + std::to_string(item.value));
                break;
            case LibraryItem::Kind::FactoryRow: out.push_back("#" + std::to_string(item.value)); break;
            case LibraryItem::Kind::LibraryRow: out.push_back(item.entry->name); break;
        }
    }
    return out;
}

// Recognises a header by its text: it contains a space, does not start with '#' and ends in a
// digit. A library entry named like "Take 2" would be counted as a header too, so the entry names
// in these tests end in letters.
std::vector<std::string> headers(const std::vector<std::string>& described) {
    std::vector<std::string> out;
    for (const std::string& s : described)
        if (s.find(' ') != std::string::npos && s[0] != '#' && std::isdigit(static_cast<unsigned char>(s.back()))) out.push_back(s);
    return out;
}

// Crosses the filters in one table and checks the headers, with their counts, apart from the
// number of rows. Expected headers also fix the order: the user's presets come before the genres,
// and a section without rows has no header.
TEST(LibraryItems, SearchSectionFavouritesAndStarsPickTheRows) {
    const std::vector<LibraryEntry> library = {lists_entry("Rockabilly Bus", 1), lists_entry("soft pad", 2), lists_entry("Punk ROCK", 3)};
    struct Case {
        std::string search;
        uint64_t section;
        bool favourites;
        std::vector<uint64_t> stars;
        std::vector<std::string> library_stars;
        std::vector<std::string> expected_headers;
        size_t rows;  // all rows
    };
    // The third entry's star, built through the same functions the app uses rather than written
    // out as text.
    const std::string star_of_3 = library_star_key(library_entry_key(library[2]));
    // Section 0 is the whole library, 1 the user's presets and g + 2 genre g, hence the sums in
    // the table. Without a filter there are 3 + 72 = 75 rows. Stars 13 and 70 divide by 6 to
    // genres 2 and 11, Club and Repair, and the doubled 13 still gives one row. Searching "rock"
    // inside Pop finds nothing, since neither that genre's name nor its presets match.
    const Case cases[] = {
        // The genre name matches: the whole Rock section, and the library entries containing "rock".
        {"  ROCK \t", 0, false, {}, {}, {"My presets 2", "Rock 6"}, 8},
        {"\u2003rock\u3000", 0, false, {}, {}, {"My presets 2", "Rock 6"}, 8},
        {"", 0, false, {}, {}, {"My presets 3", "Pop 6", "Rock 6", "Club 6", "Beats 6", "Soul 6", "Acoustic 6",
                                  "Score 6", "Heavy 6", "Jazz 6", "Electronic 6", "Drums 6", "Repair 6"}, 75},
        {"", 1, false, {}, {}, {"My presets 3"}, 3},
        {"", 2 + 3, false, {}, {}, {"Beats 6"}, 6},
        {"rock", 2 + 0, false, {}, {}, {}, 0},
        {"", 0, true, {}, {}, {}, 0},
        {"", 0, true, {13, 13, 70}, {star_of_3}, {"My presets 1", "Club 1", "Repair 1"}, 3},
        {"", 1, true, {13}, {star_of_3}, {"My presets 1"}, 1},
    };
    for (const Case& c : cases) {
        StudioView view;
        view.library = library;
        PageState page;
        page.search_text = c.search;
        page.section = c.section;
        page.favourites_only = c.favourites;
        page.starred_presets = c.stars;
        page.starred_library_entries = c.library_stars;
        const std::vector<std::string> items = describe(build_library_items(view, page));
        EXPECT_EQ(headers(items), c.expected_headers) << c.search << " " << c.section;
        // Rows are whatever is left after the headers, so a wrong count here with correct headers
        // means that a header's number and its rows disagree.
        EXPECT_EQ(items.size() - headers(items).size(), c.rows) << c.search << " " << c.section;
        EXPECT_EQ(page.search_text, c.search) << "the field keeps the text as typed";
    }
}

// The entries are given in reverse alphabetical order to show that the list keeps the library's
// order and does not sort. Rock is genre 1, so its factory rows are 6 to 11.
TEST(LibraryItems, ALibraryRowsOrderAndTheFactoryRowsOfAGenre) {
    StudioView view;
    const std::vector<LibraryEntry> library = {lists_entry("b rock", 1), lists_entry("a rock", 2)};
    view.library = library;
    PageState page;
    page.search_text = "rock";
    const std::vector<std::string> items = describe(build_library_items(view, page));
    const std::vector<std::string> expected = {"My presets 2", "b rock", "a rock", "Rock 6", "#6", "#7", "#8", "#9", "#10", "#11"};
    EXPECT_EQ(items, expected);
}

TEST(LibraryQuery, TrimsUnicodeWhiteSpaceAndLowerCasesFully) {
    // The trimmed characters are a no-break space, a plain space and a paragraph separator, which
    // a trim limited to ASCII would leave partly in place.
    EXPECT_EQ(library_query("\u00a0 ÄRGER\u2029"), "ärger");
    // Full lower-casing may lengthen the text: this one letter becomes an i followed by a
    // combining dot.
    EXPECT_EQ(library_query("İ"), "i\u0307");
    // An empty query matches any name, which is how an unfiltered list arises.
    EXPECT_TRUE(library_name_matches("", "Anything"));
    // The query is passed already in lower case, as library_query returns it, while the name is
    // given as the user typed it.
    EXPECT_TRUE(library_name_matches("ärg", "Großer ÄRGER"));
    // White space inside a name counts; matching looks for the query as one unbroken piece.
    EXPECT_FALSE(library_name_matches("rock", "Roc k"));
}

// Starts from the silent frame and sets just the four band levels, in the order bass, body,
// presence and air, and the correlation.
SpectrumFrame bands(float a, float b, float c, float d, float correlation) {
    SpectrumFrame frame = silent_spectrum_frame();
    frame.tone_levels = {a, b, c, d};
    frame.correlation = correlation;
    return frame;
}

// Runs one frame per band rule and compares the whole triple, so a rule that disturbs another
// position of the triple fails as well.
TEST(SuggestionTriple, FollowsTheBandRules) {
    struct Case {
        SpectrumFrame frame;
        SuggestionTriple expected;
    };
    // The second row joins silence with a correlation of 0 and still expects the default triple,
    // so silence must win over the uncorrelated rule. The last row lifts a single band to −74.9
    // dB, which is enough to be heard, and its correlation of 0.04 then changes the first
    // suggestion to 24.
    const Case cases[] = {
        {bands(-75, -75, -75, -75, 0.5f), {0, 6, 19}},        // silent: nothing above −75 dB
        {bands(-120, -120, -120, -120, 0.0f), {0, 6, 19}},
        {bands(-20, -20, -30, -40, 0.0f), {24, 60, 48}},       // nearly uncorrelated
        {bands(-20, -20, -24, -25, 0.5f), {43, 6, 48}},        // presence and air up
        {bands(-5, -20, -30, -60, 0.5f), {67, 13, 30}},        // bass far over body
        {bands(-20, -20, -32, -60, 0.5f), {67, 60, 48}},       // body far over presence
        {bands(-20, -20, -26, -45, 0.5f), {25, 6, 48}},        // dull top
        {bands(-20, -20, -22, -30, 0.5f), {0, 6, 19}},         // balanced
        {bands(-74.9f, -75, -75, -75, 0.04f), {24, 6, 19}},    // one band just heard
    };
    for (const Case& c : cases) {
        EXPECT_EQ(suggestion_triple(c.frame), c.expected)
            << c.frame.tone_levels[0] << " " << c.frame.tone_levels[1] << " " << c.frame.tone_levels[2] << " "
            << c.frame.tone_levels[3] << " s " << c.frame.correlation;
    }
    // Ties two of the numbers above to names, so reordering the factory table shows up here
    // instead of silently changing what is suggested.
    EXPECT_EQ(factory_preset_name(24), "Honey");
    EXPECT_EQ(factory_preset_name(48), "Blue Hour");
}

// The limit of 235 is inclusive, with 234.9 as the failing neighbour. A search of white space
// alone counts as no search, while any section other than 0 hides the suggestions.
TEST(Suggestions, ShownOnlyForAllSoundsWithoutFilterAndWithRoom) {
    struct Case {
        std::string search;
        uint64_t section;
        bool favourites;
        float height;
        bool shown;
    };
    const Case cases[] = {
        {"", 0, false, 235, true},   {" \u3000", 0, false, 400, true}, {"a", 0, false, 400, false},
        {"", 0, true, 400, false},   {"", 1, false, 400, false},       {"", 2, false, 400, false},
        {"", 0, false, 234.9f, false},
    };
    for (const Case& c : cases) {
        PageState page;
        page.search_text = c.search;
        page.section = c.section;
        page.favourites_only = c.favourites;
        EXPECT_EQ(shows_suggestions(page, c.height), c.shown) << c.search << c.section << c.favourites << c.height;
    }
}

// Warm A and Warm B hold the same sound, so nothing but list order or the remembered identifier
// can choose between them.
TEST(CurrentLibraryEntry, OriginalFactoryRememberedAndFirstMatch) {
    Patch warm = default_patch();
    // One changed value is enough to make the sound differ from the default one.
    warm.values[1] = 0.7f;
    const Patch original = default_program().scene(SceneSlot::A).patch;
    const std::vector<LibraryEntry> library = {lists_entry("Plain", 1, library_patch(original)), lists_entry("Warm A", 2, library_patch(warm)),
                                               lists_entry("Warm B", 3, library_patch(warm))};
    struct Case {
        Patch patch;
        std::optional<uint8_t> preset;
        std::optional<uint8_t> remembered;  // id byte
        const char* expected;
    };
    // The third row remembers Warm B and so passes over the earlier Warm A. The last row remembers
    // Plain, whose sound is not the scene's, and falls back to the first match. The fourth has a
    // matching entry in the library, yet the factory preset on the scene rules out any result.
    const Case cases[] = {
        {original, std::nullopt, std::nullopt, nullptr},  // the untouched "Original" sound
        {warm, std::nullopt, std::nullopt, "Warm A"},      // first in library order
        {warm, std::nullopt, 3, "Warm B"},                 // the remembered entry
        {warm, 4, std::nullopt, nullptr},                  // loaded from a factory preset
        {warm, std::nullopt, 1, "Warm A"},                 // remembered entry no longer matching
    };
    for (const Case& c : cases) {
        StudioView view;
        view.library = library;
        // Entry n carries id byte n and stands at position n − 1.
        if (c.remembered) view.library_preset = library[*c.remembered - 1].id.bytes;
        const LibraryEntry* found = current_library_entry(view, Scene{c.patch, c.preset});
        // No entry is compared as an empty name, which works because no entry here has one, and a
        // failure then prints names rather than addresses.
        EXPECT_EQ(found ? found->name : std::string(), c.expected ? std::string(c.expected) : std::string());
    }
}

TEST(SectionTile, StylesWrapAndMyPresetsSharesBeats) {
    EXPECT_EQ(section_tile_style(German, "Vorschläge"), 0u);
    // Heavy is genre 7, so its style is 8, and 8 modulo 8 is the Suggested colour checked next.
    EXPECT_EQ(section_tile_style(German, genre_name(German, Genre::Heavy)), 8u);
    EXPECT_EQ(section_tile_colour(8), section_tile_colour(0)) << "Heavy wraps to the Suggested colour";
    // The German title matches no genre and falls back to 4, the same number as Beats, genre 3,
    // plus 1.
    EXPECT_EQ(section_tile_style(German, "Meine Presets"), section_tile_style(German, genre_name(German, Genre::Beats)));
    EXPECT_EQ(section_tile_style(English, "Rock"), 2u);
    // The table holds 0xAE90E5 in the order red, green, blue. The packed word has alpha in the top
    // byte and red in the lowest, hence the reversed look.
    EXPECT_EQ(section_tile_colour(1).word(), 0xffe590aeu);
}

TEST(LibraryStarKey, TheFirstSixteenKeyBytesAsADecimalNumber) {
    LibraryKey key{};
    EXPECT_EQ(library_star_key(key), "0");
    // The bytes run from 0xA0 to 0xBF, all different, so a wrong byte order or a wrong half of the
    // key changes the number.
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(0xA0 + i);
    // The expected value needs all 128 bits. The first byte is shifted furthest and so ends up as
    // the most significant.
    unsigned __int128 number = 0;
    for (size_t i = 0; i < 16; ++i) number = number << 8 | key[i];
    std::string digits;
    // Digits come out last one first and are put in front. For zero the loop would give an empty
    // text, which is why the zero key is checked separately above.
    for (; number != 0; number /= 10) digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(number % 10)));
    EXPECT_EQ(library_star_key(key), digits);
    LibraryKey other_revision = key;
    other_revision[31] ^= 0xff;
    EXPECT_EQ(library_star_key(other_revision), digits) << "the revision bytes play no part";
}

TEST(AssistCard, HeightTextsAndProgressByState) {
    // From 176 to 200 the height rises by 9, or 0.375 for each unit. Kept up to 300 that slope
    // would give 113.5, so the 110 expected there shows that the height does not go on rising
    // along the same line.
    EXPECT_EQ(assist_card_height(176), 67.0f);
    EXPECT_EQ(assist_card_height(300), 110.0f);
    EXPECT_FLOAT_EQ(assist_card_height(200), 76.0f);

    LiveViewState silent = create_live_view_state();
    ProposalsView proposals;
    struct Case {
        bool armed;
        bool live;
        bool session;
        bool job;
        float progress;
        const char* title;
        const char* hover;
        std::optional<float> bar;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The bar follows the job's progress while a job runs: 0.4 stays 0.4 and 3.0 is cut to 1.0,
    // but a NaN gives no bar at all. Armed without a job gives an empty bar, whatever progress is
    // left in the view. With no arming there is no bar, and an open session changes the hover text
    // but not the title.
    const Case cases[] = {
        {false, false, false, false, 0.0f, "Mix Assist", "Analyze the input and compare three editable mixes", std::nullopt},
        {true, true, false, false, 0.0f, "Play audio", "Cancel", 0.0f},
        {true, false, false, true, 0.4f, "Analyzing", "Cancel", 0.4f},
        {true, false, false, false, 0.4f, "Analyzing", "Cancel", 0.0f},
        {true, false, false, true, nan, "Analyzing", "Cancel", std::nullopt},
        {true, false, false, true, 3.0f, "Analyzing", "Cancel", 1.0f},
        {false, false, true, false, 0.0f, "Mix Assist", "End preview", std::nullopt},
    };
    for (const Case& c : cases) {
        StudioView view;
        view.live_view = &silent;
        view.mix_assist_armed = c.armed;
        view.live = c.live;
        view.job_active = c.job;
        view.progress = c.progress;
        // The presence of proposals alone stands for an open session; their content stays at its
        // defaults.
        if (c.session) view.proposals = proposals;
        const AssistCardTexts texts = assist_card_texts(view);
        EXPECT_EQ(texts.title, c.title);
        EXPECT_EQ(texts.hover, c.hover);
        EXPECT_EQ(assist_card_progress(view), c.bar) << c.title << " " << c.progress;
    }
}

}  // namespace veltrane::library_lists_tests
