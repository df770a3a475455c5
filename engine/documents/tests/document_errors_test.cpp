// Every record-level message of the document readers, with its position, and the values that read
// but are refused later by the validity checks.

#include <gtest/gtest.h>

#include <functional>

#include "engine/documents/program_json.h"
#include "engine/documents/tests/document_fixtures.h"
#include "engine/json/json_value.h"

namespace veltrane {
namespace {

// Writes no spaces, so columns can be counted by hand: with one-character items, the first is at
// column 2 and each next one two columns on. Three zeros give [0,0,0], and a count of 0 gives [].
std::string repeat_list(const std::string& item, int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + item;
    return text + "]";
}

// The columns expected below follow from these lengths. v31 is 31 digits, 30 commas and 2
// brackets, 63 characters in all, so its closing bracket is at column 63; v32 has 65 and v33 has
// 67. The strings are built at start-up in the order they are defined, so v32 and s7 must stay
// above patch, and patch above scene.
const std::string v31 = repeat_list("0", 31), v32 = repeat_list("0", 32), v33 = repeat_list("0", 33);
// Four letters per item make s6 31 characters long, s7 36 and s8 41.
const std::string s6 = repeat_list("true", 6), s7 = repeat_list("true", 7), s8 = repeat_list("true", 8);
// The array form of a Patch, values before switches: 1 + 65 + 1 + 36 + 1 = 104 characters. Wrapped
// in one more pair of brackets, it puts the closing one at column 106, as a case below expects.
const std::string patch = "[" + v32 + "," + s7 + "]";
// The null stands for no preset. The array form needs it in place, whereas the object form may
// leave the member out.
const std::string scene = "[" + patch + ",null]";

// Value picks the plain JSON reader, which knows no record fields, so its cases show syntax errors
// alone.
enum class Reader { Patch, Scene, Program, PresetFile, LibraryEntry, Value };

// Runs the chosen reader and keeps only its error, so that one table can cover readers with
// different result types. An empty optional means that the text was read, which the table test
// treats as a failure.
std::optional<JsonError> read_error(Reader reader, const std::string& text) {
    // Generic because each reader returns a Result of another record type, while the error type is
    // the same for all of them.
    auto error_of = [](const auto& result) -> std::optional<JsonError> {
        if (result.ok()) return std::nullopt;
        return result.error();
    };
    switch (reader) {
    case Reader::Patch: return error_of(read_patch_document(text));
    case Reader::Scene: return error_of(read_scene_document(text));
    case Reader::Program: return error_of(read_program_document(text));
    case Reader::PresetFile: return error_of(read_preset_document(text));
    case Reader::LibraryEntry: return error_of(read_library_document(text));
    case Reader::Value: return error_of(read_json_value(text));
    }
    // Reached only for a value that is none of the enumerators, since every case above returns.
    return std::nullopt;
}

// `message` is the complete error text with line and column, so a change of wording and a change
// of position both fail the test.
struct BadInput {
    Reader reader;
    std::string text;
    std::string message;
};

// The readers apply record rules while they go through the text, so the first problem in text
// order wins. A second `morph` is reported as a duplicate although its value is missing too, and a
// number given for `scenes` is reported before the wrong bracket that follows it.
TEST(DocumentErrors, EveryMessageWithItsPosition) {
    // A rejected number, string, boolean or null is reported at its last character, a rejected
    // object or array at its opening bracket, and a missing field or element at the closing one.
    // For 256 after a nine-character `"preset":` that is column 12. Text that ends too early is
    // reported one past its end: the 12 characters of {"morph":0.5 give column 13. A line break
    // inside a case restarts the column count, which keeps the numbers small and checks the line
    // number as well.
    const BadInput cases[] = {
        // Fixed arrays: too few at the closing bracket, too many at the first extra element.
        {Reader::Patch, "{\"values\":\n" + v31 + ",\"switches\":" + s7 + "}",
         "invalid length 31, expected an array of length 32 at line 2 column 63"},
        {Reader::Patch, "{\"values\":\n" + v33 + ",\"switches\":" + s7 + "}", "trailing characters at line 2 column 66"},
        {Reader::Patch, "{\"values\":" + v32 + ",\n\"switches\":" + s6 + "}",
         "invalid length 6, expected an array of length 7 at line 2 column 42"},
        {Reader::Patch, "{\"values\":" + v32 + ",\n\"switches\":" + s8 + "}", "trailing characters at line 2 column 51"},
        {Reader::Program, "{\"scenes\":[\n" + scene + "\n]}", "invalid length 1, expected an array of length 2 at line 3 column 1"},
        {Reader::Program, "{\"scenes\":[\n" + scene + ",\n" + scene + ",\n{}]}", "trailing characters at line 4 column 1"},
        {Reader::Patch, "{\"values\":{}}", "invalid type: object, expected an array of length 32 at line 1 column 11"},
        // Object form.
        {Reader::Patch, "{\"Values\":[]}", "unknown field `Values`, expected `values` or `switches` at line 1 column 9"},
        {Reader::Scene, "{\"preset\":1,\"patches\":1}",
         "unknown field `patches`, expected `patch` or `preset` at line 1 column 21"},
        {Reader::Program, "{\"morph\":0.5,\"Selected\":\"A\"}",
         "unknown field `Selected`, expected one of `scenes`, `selected`, `morph` at line 1 column 23"},
        {Reader::Program, "{\"morph\":0.5,\"morph\":0.5}", "duplicate field `morph` at line 1 column 20"},
        {Reader::Program, "{\"morph\":0.5,\"selected\":\"A\"}", "missing field `scenes` at line 1 column 28"},
        {Reader::Program, "{}", "missing field `scenes` at line 1 column 2"},
        {Reader::Patch, "{\"switches\":" + s7 + "}", "missing field `values` at line 1 column 49"},
        {Reader::Scene, "{\"preset\":null}", "missing field `patch` at line 1 column 15"},
        // Array form.
        {Reader::Program, "[]", "invalid length 0, expected struct Program with 3 elements at line 1 column 2"},
        {Reader::Patch, "[\n" + v32 + "\n]", "invalid length 1, expected struct Patch with 2 elements at line 3 column 1"},
        {Reader::Scene, "[" + patch + "]", "invalid length 1, expected struct Scene with 2 elements at line 1 column 106"},
        {Reader::Scene, "[" + patch + ",null,\n5]", "trailing characters at line 2 column 1"},
        {Reader::Program, "5", "invalid type: number 5, expected struct Program at line 1 column 1"},
        {Reader::Program, "\"x\"", "invalid type: string \"x\", expected struct Program at line 1 column 3"},
        {Reader::Program, "true", "invalid type: boolean true, expected struct Program at line 1 column 4"},
        {Reader::Program, "null", "invalid type: null, expected struct Program at line 1 column 4"},
        {Reader::Scene, "[[],null]", "invalid length 0, expected struct Patch with 2 elements at line 1 column 3"},
        // Unsigned members.
        {Reader::Scene, "{\"patch\":" + patch + ",\n\"preset\":256}", "invalid value: number 256, expected u8 at line 2 column 12"},
        {Reader::Scene, "{\"patch\":" + patch + ",\n\"preset\":3.0}", "invalid type: number 3.0, expected u8 at line 2 column 12"},
        {Reader::Scene, "{\"patch\":" + patch + ",\n\"preset\":-1}", "invalid value: number -1, expected u8 at line 2 column 11"},
        {Reader::Scene, "{\"patch\":" + patch + ",\n\"preset\":\"7\"}", "invalid type: string \"7\", expected u8 at line 2 column 12"},
        {Reader::PresetFile, "{\"product\":\"veltrane\",\"version\":70000,\"data\":" + patch + "}",
         "invalid value: number 70000, expected u16 at line 1 column 37"},
        // The selected scene.
        {Reader::Program, "{\"selected\":\"a\"}", "unknown variant `a`, expected `A` or `B` at line 1 column 15"},
        {Reader::Program, "{\"selected\":5}", "expected value at line 1 column 13"},
        {Reader::Program, "{\"selected\":[\"A\"]}", "expected value at line 1 column 13"},
        {Reader::Program, "{\"selected\":{\"C\":null}}", "unknown variant `C`, expected `A` or `B` at line 1 column 16"},
        {Reader::Program, "{\"selected\":{\"A\":1}}", "invalid type: number 1, expected unit variant at line 1 column 18"},
        // Floats, booleans and strings.
        {Reader::Patch, "{\"values\":[null", "invalid type: null, expected f32 at line 1 column 15"},
        {Reader::Patch, "{\"values\":[\"1\"]}", "invalid type: string \"1\", expected f32 at line 1 column 14"},
        {Reader::Patch, "[" + v32 + ",[1]]", "invalid type: number 1, expected a boolean at line 1 column 69"},
        {Reader::PresetFile, "{\"product\":1}", "invalid type: number 1, expected a string at line 1 column 12"},
        // UUIDs.
        {Reader::LibraryEntry, "{\"product\":\"veltrane\",\"schemaVersion\":1,\"revision\":5}",
         "invalid type: number 5, expected a formatted UUID string at line 1 column 52"},
        {Reader::LibraryEntry, "{\"product\":\"veltrane\",\"schemaVersion\":1,\"revision\":\"xyz\"}",
         "invalid UUID: expected 32 digits, optionally hyphenated, in braces or after `urn:uuid:`, found 3 characters "
         "at line 1 column 56"},
        {Reader::LibraryEntry, "{\"product\":\"veltrane\",\"schemaVersion\":1,\"name\":\"x\",\"patch\":" + patch + "\n}",
         "missing field `revision` at line 2 column 1"},
        // Syntax, in text order with the record rules.
        {Reader::Program, "{\"morph\":0.5,}", "trailing comma at line 1 column 14"},
        {Reader::Value, "[1,]", "trailing comma at line 1 column 4"},
        {Reader::Value, "[1, \n ]", "trailing comma at line 2 column 2"},
        {Reader::Program, "{\"morph\":}", "expected value at line 1 column 10"},
        {Reader::Program, "", "expected value at line 1 column 1"},
        {Reader::Program, " \n ", "expected value at line 2 column 2"},
        {Reader::Program, "{\"morph\":0.5", "Missing a comma or '}' after an object member at line 1 column 13"},
        {Reader::Program, "{\"morph\":1.}", "Miss fraction part in number at line 1 column 12"},
        {Reader::Value, "[\"\xff\"]", "Invalid encoding in string at line 1 column 3"},
        {Reader::PresetFile, testing::read_golden("preset_file.veltrane") + " \n x", "trailing characters at line 2 column 2"},
        {Reader::Value, "{} {}", "trailing characters at line 1 column 4"},
        {Reader::Program, "{\"morph\":0.5,\"morph\":}", "duplicate field `morph` at line 1 column 20"},
        {Reader::Program, "{\"scenes\":1,]", "invalid type: number 1, expected an array of length 2 at line 1 column 11"},
    };
    for (const BadInput& c : cases) {
        const std::optional<JsonError> error = read_error(c.reader, c.text);
        // Stops the test, since the next line dereferences the error. A wrong message below only
        // marks its own case, and the loop goes on.
        ASSERT_TRUE(error.has_value()) << c.text;
        EXPECT_EQ(error->text(), c.message) << c.text;
    }
}

// Brackets alone make depth equal to column: 127 levels are read, and the 128th opening bracket is
// refused at column 128, before any closing bracket is reached.
TEST(DocumentErrors, NestingStopsAtLevel128) {
    const std::string deepest_allowed = std::string(127, '[') + std::string(127, ']');
    EXPECT_TRUE(read_json_value(deepest_allowed).ok());
    const std::string too_deep = std::string(128, '[') + std::string(128, ']');
    const Result<JsonValue, JsonError> read = read_json_value(too_deep);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().text(), "recursion limit exceeded at line 1 column 128");
}

// Reading checks form and type, and ranges are left to validate_program and validate_patch. A
// reader that refused such values itself would fail here.
TEST(DocumentErrors, ShapesThatReadAndAreLeftToTheValidityChecks) {
    // 200 fits the u8 that a preset number is read as, so the reader takes it; 256 in the table
    // above does not fit.
    const Result<Scene, JsonError> preset_200 = read_scene_document("{\"patch\":" + patch + ",\"preset\":200}");
    ASSERT_TRUE(preset_200.ok());
    EXPECT_EQ(preset_200->preset, 200);
    Program program = testing::golden_program();
    program.scenes[0].preset = 200;
    EXPECT_FALSE(validate_program(program));

    // An absent preset reads as none, while an absent patch is an error in the table above.
    const Result<Scene, JsonError> no_preset = read_scene_document("{\"patch\":" + patch + "}");
    ASSERT_TRUE(no_preset.ok());
    EXPECT_FALSE(no_preset->preset.has_value());

    // Three liberties at once: the selected scene as an object with a null member, an integer
    // where a float is stored, and `scenes` coming last, so members may stand in any order.
    const Result<Program, JsonError> variant_b =
        read_program_document("{\"selected\":{\"B\":null},\"morph\":1,\"scenes\":[" + scene + "," + scene + "]}");
    ASSERT_TRUE(variant_b.ok()) << variant_b.error().text();
    EXPECT_EQ(variant_b->selected, SceneSlot::B);
    EXPECT_EQ(variant_b->morph, 1.0f);

    // 1e39 is valid JSON but lies above the largest float, about 3.4e38. It becomes infinity
    // instead of a read error, and the validity check then refuses the patch.
    const Result<Patch, JsonError> huge = read_patch_document(std::string("[") + repeat_list("1e39", 32) + "," + s7 + "]");
    ASSERT_TRUE(huge.ok());
    EXPECT_EQ(huge->values[0], std::numeric_limits<float>::infinity());
    EXPECT_FALSE(validate_patch(*huge));
}

// JSON has no NaN, so the writer puts null in its place, and the reader takes no null for a float.
// Such a patch can be written but not read back, which is why validity has to be checked before
// writing.
TEST(DocumentErrors, APatchHoldingNanIsWrittenWithNullAndNoLongerReads) {
    // This local record hides the text constant of the same name for the rest of the test.
    Patch patch = default_patch();
    patch.values[2] = std::numeric_limits<float>::quiet_NaN();
    std::string text;
    JsonWriter writer(text, JsonStyle::Compact);
    write_patch_json(writer, patch);
    // The 26 characters end with the comma after null: 11 up to the opening bracket, 6 for the
    // first value, 4 for the second and 5 for the third.
    EXPECT_EQ(text.substr(0, 26), "{\"values\":[100.0,0.0,null,");
    const Result<Patch, JsonError> read = read_patch_document(text);
    ASSERT_FALSE(read.ok());
    // null fills columns 22 to 25, and the error points at its last letter.
    EXPECT_EQ(read.error().text(), "invalid type: null, expected f32 at line 1 column 25");
}

// Bare digits, braces, the urn prefix and plain hyphens, in upper, lower and mixed case, must all
// give the same sixteen bytes. Writing then settles on one form, lower case with hyphens, so a
// document's revision text may change when it is read and written again although its value does
// not.
TEST(DocumentErrors, RevisionInEveryUuidTextForm) {
    const library_entry::Document golden = testing::golden_library_document();
    // What follows the revision is the same in each case, so a failure can only come from the form
    // of the UUID.
    const std::string rest = ",\"name\":\"x\",\"patch\":" + patch + "}";
    for (const std::string revision :
         {"0F8E2A4C5B1D4E7A9C3F6D2B8A1E4F70", "{0f8e2a4c-5b1d-4e7a-9c3f-6d2b8a1e4f70}",
          "urn:uuid:0f8e2a4c-5b1d-4e7a-9c3f-6D2B8A1E4F70", "0f8e2a4c-5b1d-4e7a-9c3f-6d2b8a1e4f70"}) {
        const Result<library_entry::Document, JsonError> read = read_library_document(
            "{\"product\":\"veltrane\",\"schemaVersion\":1,\"revision\":\"" + revision + "\"" + rest);
        ASSERT_TRUE(read.ok()) << revision << ": " << read.error().text();
        EXPECT_EQ(read->revision, golden.revision) << revision;
        // Declared inside the loop because the writer appends to it; text left from an earlier
        // form would satisfy the search below.
        std::string written;
        JsonWriter writer(written, JsonStyle::Compact);
        write_library_document(writer, *read);
        EXPECT_NE(written.find("\"revision\":\"0f8e2a4c-5b1d-4e7a-9c3f-6d2b8a1e4f70\""), std::string::npos);
    }
}

}  // namespace
}  // namespace veltrane
