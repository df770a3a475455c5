// The writers against golden texts written by hand, and the readers against the same texts, their
// array forms and copies padded with white space.

#include <gtest/gtest.h>

#include <functional>

#include "engine/documents/program_json.h"
#include "engine/documents/tests/document_fixtures.h"

namespace veltrane {
namespace {

using testing::read_golden;
using testing::same_bits;

// The same JSON with white space and line breaks around every structural character (strings kept).
std::string spaced(const std::string& text) {
    // Padding inside a string would change its value, so quotes are tracked and string contents
    // are copied as they are. For [1] the result has a line break, tab and space after the opening
    // bracket and a space and line break before the closing one.
    std::string out;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            out += c;
            if (c == '\\') out += text[++i];
            else if (c == '"') in_string = false;
            continue;
        }
        // The opening quote itself is appended further down, as it is no structural character.
        if (c == '"') in_string = true;
        if (c == '}' || c == ']') out += " \r\n";
        out += c;
        if (c == '{' || c == '[' || c == ',' || c == ':') out += "\n\t ";
    }
    return " \n" + out + "\t\r\n ";
}

// `file` is what the writer must produce in `style`. `array_file` holds the same record in array
// form and is only read, never compared with written text.
template <typename T>
struct GoldenCase {
    std::string file;
    JsonStyle style;
    std::string array_file;
};

// Checks one record both ways: written text byte for byte, then three texts that must all read
// back to the record. Callers name T themselves, because it cannot be deduced from a plain
// function name passed for a std::function.
template <typename T>
void check_golden(const T& record, const GoldenCase<T>& golden,
                  const std::function<void(JsonWriter&, const T&)>& write,
                  const std::function<Result<T, JsonError>(std::string_view)>& read) {
    SCOPED_TRACE(golden.file);
    const std::string expected = read_golden(golden.file);
    // read_golden gives an empty string for a file it cannot open, so a missing golden file stops
    // here with a clear failure.
    ASSERT_FALSE(expected.empty());

    std::string written;
    JsonWriter writer(written, golden.style);
    write(writer, record);
    EXPECT_EQ(written, expected);

    for (const std::string& text : {expected, read_golden(golden.array_file), spaced(expected)}) {
        const Result<T, JsonError> read_back = read(text);
        ASSERT_TRUE(read_back.ok()) << read_back.error().text() << "\n" << text;
        // Bits matter because the golden patch holds -0.0f, which == takes as equal to 0.0f.
        EXPECT_TRUE(same_bits(*read_back, record)) << text;
    }
}

TEST(GoldenDocuments, PatchSceneAndProgramInBothStyles) {
    const std::function<void(JsonWriter&, const Patch&)> write_patch = write_patch_json;
    const std::function<void(JsonWriter&, const Scene&)> write_scene = write_scene_json;
    const std::function<void(JsonWriter&, const Program&)> write_program = write_program_json;
    for (const JsonStyle style : {JsonStyle::Pretty, JsonStyle::Compact}) {
        // Pretty gives names such as patch_pretty.json. The array file is shared by both styles,
        // since style concerns only the writer.
        const std::string suffix = style == JsonStyle::Pretty ? "_pretty.json" : "_compact.json";
        check_golden<Patch>(testing::golden_patch(), {"patch" + suffix, style, "patch_array.json"}, write_patch,
                            read_patch_document);
        check_golden<Scene>(testing::golden_scene(), {"scene" + suffix, style, "scene_array.json"}, write_scene,
                            read_scene_document);
        check_golden<Program>(testing::golden_program(), {"program" + suffix, style, "program_array.json"},
                              write_program, read_program_document);
    }
}

TEST(GoldenDocuments, PresetFileCompactAndLibraryEntryPretty) {
    check_golden<preset_file::Document>(testing::golden_preset_document(),
                                        {"preset_file.veltrane", JsonStyle::Compact, "preset_file_array.veltrane"},
                                        write_preset_document, read_preset_document);
    check_golden<library_entry::Document>(testing::golden_library_document(),
                                          {"library_entry.json", JsonStyle::Pretty, "library_entry_array.json"},
                                          write_library_document, read_library_document);
}

// Even in the pretty style an empty array or object stays on one line, without a break between its
// brackets.
TEST(GoldenDocuments, EmptyContainersAndStringEscapes) {
    std::string out;
    JsonWriter writer(out, JsonStyle::Pretty);
    writer.begin_object();
    writer.key("none");
    writer.begin_array();
    writer.end_array();
    writer.key("empty");
    writer.begin_object();
    writer.end_object();
    writer.key("text");
    writer.string("q\" b\\ /\b\f\n\r\t\x01\x1f\x7f \xc3\xa9");
    writer.end_object();
    EXPECT_EQ(out, "{\n  \"none\": [],\n  \"empty\": {},\n  \"text\": \"q\\\" b\\\\ /\\b\\f\\n\\r\\t\\u0001\\u001f\x7f \xc3\xa9\"\n}");
}

}  // namespace
}  // namespace veltrane
