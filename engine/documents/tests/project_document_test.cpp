// The project document against its hand-checked golden text, the reader's optional and unknown members,
// and the validity rule's boundaries.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/documents/project_document.h"
#include "engine/documents/tests/document_fixtures.h"

namespace veltrane {
namespace {

// Checks writing, reading and validating a project as three separate steps. golden_project()
// builds the document that matches the stored text, and pretty_document() turns a document into
// text for comparison. The reader tests cut or edit that stored text, while the validity test
// edits the document in memory. Reading accepts values that are well formed but out of range, so
// validate_project_program has to be called on what was read.
project::Document golden_project() {
    project::Document document;
    document.product = "veltrane";
    document.schema_version = 1;
    // 28,800,000 frames at 48,000 per second are 600 seconds, and the reference's 1,323,000 at
    // 44,100 are 30. The accented letter here and the quotes in the reference name make the text
    // cover non-ASCII characters and escaping.
    document.source = {"Final mix \u00e9 v3.wav", 48000, 28'800'000};
    document.reference = project::Audio{"Reference \"A\".flac", 44100, 1'323'000};
    document.program = default_history_program();
    document.program.selected = SceneSlot::B;
    document.program.morph = 0.25f;
    // 0.375, 0.125, 0.5 and -14.25 are exact in binary, so their decimal text does not depend on
    // rounding.
    document.timeline = {0.375f, true, Passage{0.125f, 0.5f, -14.25f}};
    return document;
}

// The writer appends to `text` by reference, so the string has to outlive it and is returned once
// the document is complete.
std::string pretty_document(const project::Document& document) {
    std::string text;
    JsonWriter writer(text, JsonStyle::Pretty);
    write_project_document(writer, document);
    return text;
}

TEST(ProjectDocument, GoldenTextWithReferenceAndSelection) {
    const std::string expected = testing::read_golden("project.json");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(pretty_document(golden_project()), expected);

    const auto read = read_project_document(expected);
    ASSERT_TRUE(read.ok()) << read.error().text();
    // Writing the document that was read gives the same bytes again. This covers all written
    // members at once, including those that are not compared one by one below.
    EXPECT_EQ(pretty_document(*read), expected);
    EXPECT_EQ(read->reference->name, "Reference \"A\".flac");
    EXPECT_EQ(read->timeline.selection, golden_project().timeline.selection);
    EXPECT_TRUE(validate_project_program(*read));
}

// An absent member is still written, as null, and null reads back as absent. The next test covers
// text in which the member is left out altogether.
TEST(ProjectDocument, AbsentReferenceAndSelectionWriteAsNullAndReadBack) {
    project::Document document = golden_project();
    document.reference.reset();
    document.timeline.selection.reset();
    const std::string text = pretty_document(document);
    EXPECT_NE(text.find("\"reference\": null"), std::string::npos);
    EXPECT_NE(text.find("\"selection\": null"), std::string::npos);
    const auto read = read_project_document(text);
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_FALSE(read->reference);
    EXPECT_FALSE(read->timeline.selection);
}

// The golden text with one member's line replaced (or removed when `replacement` is empty).
std::string edited(const std::string& line, const std::string& replacement) {
    std::string text = testing::read_golden("project.json");
    // `line` has to match the golden text exactly, spaces included. If it is not found, the EXPECT
    // names it and replace() then throws, so a test cannot pass on text that was never edited.
    const size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    text.replace(at, line.size(), replacement);
    return text;
}

TEST(ProjectDocument, ReaderFillsLeftOutMembersAndNamesMissingAndUnknownOnes) {
    const std::string reference_start = "  \"reference\": {";
    std::string text = testing::read_golden("project.json");
    const size_t from = text.find(reference_start);
    const size_t to = text.find("  \"program\"");
    ASSERT_NE(from, std::string::npos);
    // The cuts rely on the member order source, reference, program in the golden text. Dropping
    // everything from "reference" up to "program" leaves valid JSON, because the comma goes with
    // the member it follows.
    const std::string without_reference = text.substr(0, from) + text.substr(to);
    const auto read = read_project_document(without_reference);
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_FALSE(read->reference);

    const size_t source = text.find("  \"source\"");
    // The same cut one member earlier removes `source`. Unlike the reference it is required, so
    // reading fails.
    const std::string without_source = text.substr(0, source) + text.substr(from);
    const auto missing = read_project_document(without_source);
    ASSERT_FALSE(missing.ok());
    // rfind with position 0 matches at the very start or not at all. The message is compared up to
    // "at line", so the position that follows may change with the golden text.
    EXPECT_EQ(missing.error().text().rfind("missing field `source` at line ", 0), 0u) << missing.error().text();

    // The replacement puts the product line back and adds a second line, so the unknown member is
    // the single difference from a readable document.
    const auto extra = read_project_document(edited("  \"product\": \"veltrane\",",
                                                    "  \"product\": \"veltrane\",\n  \"comment\": 1,"));
    ASSERT_FALSE(extra.ok());
    EXPECT_EQ(extra.error().text().rfind("unknown field `comment`, expected one of `product`, `schemaVersion`, "
                                         "`source`, `reference`, `program`, `timeline` at line ",
                                         0),
              0u)
        << extra.error().text();
}

// The table tests both sides of a limit where it can: 72,000,000 frames pass and 72,000,001 fail,
// a rate of 8000 passes and 7999 fails, and a name of 1024 bytes passes and 1025 fails.
TEST(ProjectDocument, ValidityRule) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing. Those that reach
        // into the reference or the selection rely on the golden project having both.
        void (*edit)(project::Document&);
        bool valid;
    };
    const Case cases[] = {
        {"golden", [](project::Document&) {}, true},
        {"frames 0", [](project::Document& d) { d.source.frames = 0; }, false},
        {"frames 72000000", [](project::Document& d) { d.source.frames = 72'000'000; }, true},
        {"frames 72000001", [](project::Document& d) { d.source.frames = 72'000'001; }, false},
        {"rate 7999", [](project::Document& d) { d.source.rate = 7999; }, false},
        {"rate 8000", [](project::Document& d) { d.source.rate = 8000; }, true},
        {"rate 384001", [](project::Document& d) { d.reference->rate = 384'001; }, false},
        {"name 1024 bytes", [](project::Document& d) { d.source.name = std::string(1024, 'a'); }, true},
        {"name 1025 bytes", [](project::Document& d) { d.source.name = std::string(1025, 'a'); }, false},
        {"name with /", [](project::Document& d) { d.source.name = "a/b"; }, false},
        {"name with \\", [](project::Document& d) { d.reference->name = "a\\b"; }, false},
        {"name with a tab", [](project::Document& d) { d.source.name = "a\tb"; }, false},
        {"name with DEL", [](project::Document& d) { d.source.name = "a\x7f"; }, false},
        {"name with U+0085", [](project::Document& d) { d.source.name = "a\xc2\x85"; }, false},
        {"name with U+00A0", [](project::Document& d) { d.source.name = "a\xc2\xa0"; }, true},
        {"empty name", [](project::Document& d) { d.source.name.clear(); }, true},
        {"start equal to end", [](project::Document& d) { d.timeline.selection = Passage{0.5f, 0.5f, -14.0f}; }, false},
        {"start 0, end 1", [](project::Document& d) { d.timeline.selection = Passage{0.0f, 1.0f, -14.0f}; }, true},
        {"end above 1", [](project::Document& d) { d.timeline.selection = Passage{0.0f, 1.0001f, -14.0f}; }, false},
        {"negative start", [](project::Document& d) { d.timeline.selection = Passage{-0.1f, 0.5f, -14.0f}; }, false},
        {"infinite loudness",
         [](project::Document& d) { d.timeline.selection->loudness = -std::numeric_limits<float>::infinity(); }, false},
        {"NaN start", [](project::Document& d) { d.timeline.selection->start = std::numeric_limits<float>::quiet_NaN(); }, false},
        {"position -0.0", [](project::Document& d) { d.timeline.position = -0.0f; }, true},
        {"position 1", [](project::Document& d) { d.timeline.position = 1.0f; }, true},
        {"position above 1", [](project::Document& d) { d.timeline.position = 1.0001f; }, false},
        {"position NaN", [](project::Document& d) { d.timeline.position = std::numeric_limits<float>::quiet_NaN(); }, false},
        {"morph above 1", [](project::Document& d) { d.program.morph = 1.5f; }, false},
        {"preset 72", [](project::Document& d) { d.program.scenes[0].preset = 72; }, false},
    };
    for (const Case& c : cases) {
        // A fresh document for each case keeps edits from adding up, so a refusal comes from the
        // one value the case names.
        project::Document document = golden_project();
        c.edit(document);
        EXPECT_EQ(validate_project_program(document), c.valid) << c.what;
    }
}

TEST(ProjectDocument, FrameAndRateValuesReadButFailTheRule) {
    for (const auto& [line, replacement] : {
             // The first pair spells out its type so that the ones after it can be plain braces.
             // The values are the same limits as in the rule's table, this time arriving as text.
             std::pair<std::string, std::string>{"\"frames\": 28800000", "\"frames\": 0"},
             {"\"frames\": 28800000", "\"frames\": 72000001"},
             {"\"rate\": 48000", "\"rate\": 7999"},
         }) {
        const auto read = read_project_document(edited(line, replacement));
        // Reading has to succeed here: a number outside the limits is the rule's business and not
        // a syntax error.
        ASSERT_TRUE(read.ok()) << read.error().text();
        EXPECT_FALSE(validate_project_program(*read)) << replacement;
    }
    const auto negative_zero = read_project_document(edited("\"position\": 0.375", "\"position\": -0.0"));
    ASSERT_TRUE(negative_zero.ok());
    // -0.0 equals 0.0 in a comparison, so only signbit can show that the sign survived reading.
    // For the same reason a range check starting at 0 accepts it.
    EXPECT_TRUE(std::signbit(negative_zero->timeline.position));
    EXPECT_TRUE(validate_project_program(*negative_zero));
}

}  // namespace
}  // namespace veltrane
