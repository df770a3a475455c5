// The rules the input sheets apply to their texts: the prompt's validity and message, placeholders,
// the typed confirmation word, and the elapsed time of a job.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "ui_kit/dialogs/elapsed_text.h"
#include "ui_kit/dialogs/prompt_rules.h"
#include "ui_kit/dialogs/typed_match.h"
#include "ui_kit/i18n/dialog_texts.h"

namespace veltrane::ui_kit {
namespace {

// These two sit on either side of the 56-character limit used in both prompt tests. They are plain
// ASCII, so bytes and characters agree, and only the rows that append é can tell the two counts
// apart.
const std::string k56(56, 'a');
const std::string k57(57, 'a');

// Validity and message are checked together because they can differ: an untouched blank text is
// invalid but has no message. A non-empty error from the caller makes even a good text invalid and
// is shown in place of the length message.
TEST(PromptRules, ValidityAndTheMessageUnderTheField) {
    struct Case {
        std::string text;
        std::optional<uint32_t> max;
        std::optional<std::string_view> error;
        bool allow_empty;
        // Passed only to the message function, so it cannot change validity. It holds back the
        // request for a name, while the length message appears without it.
        bool touched;
        bool valid;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {"Warm master", 56, {}, false, true, true, {}},
        {k56, 56, {}, false, true, true, {}},
        {k57, 56, {}, false, false, false, "Maximum length is 56 characters."},
        {std::string(56, 'a') + "é", 56, {}, false, false, false, "Maximum length is 56 characters."},
        {std::string(55, 'a') + "é", 56, {}, false, false, true, {}},  // é counts once
        {"   ", 56, {}, false, false, false, {}},                       // no message before typing or a submit
        {"   ", 56, {}, false, true, false, "Please enter a name."},
        {"\u00A0\u3000\t", {}, {}, false, true, false, "Please enter a name."},
        {"", {}, {}, true, true, true, {}},
        {"Warm master", 56, "Name already in use", false, false, false, "Name already in use"},
        {"Warm master", 56, "", false, false, true, {}},  // an empty error counts as none
        {k57, 56, "Choose a different name", true, true, false, "Choose a different name"},
    };
    const DialogTexts& english = dialog_texts_for(language::English);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PromptSheet sheet;
        sheet.max_chars = c.max;
        sheet.error = c.error;
        sheet.allow_empty = c.allow_empty;
        EXPECT_EQ(prompt_input_valid(sheet, c.text), c.valid);
        EXPECT_EQ(prompt_field_message(sheet, c.text, c.touched, english), c.message);
    }
}

TEST(PromptRules, MessagesComeFromTheDialogTextsOfTheLanguage) {
    const DialogTexts& german = dialog_texts_for(language::German);
    PromptSheet sheet;
    sheet.max_chars = 56;
    // The expected text is built from the same table the rule reads, so rewording the translation
    // does not break the test.
    EXPECT_EQ(prompt_field_message(sheet, k57, false, german),
              fill_placeholder(german[DialogText::MaximumLength], "max", "56"));
    EXPECT_EQ(prompt_field_message(sheet, "", true, german), std::string(german[DialogText::PleaseEnterName]));
    // Without this check, a German table that merely repeated the English name request would still
    // pass the comparison above.
    EXPECT_NE(german[DialogText::PleaseEnterName], "Please enter a name.");
}

// An inserted value is not scanned again, so a value that contains its own placeholder stays as it
// is. The name must touch both braces: "{ max }" is left alone, while "{{max}}" gives "{1}"
// because the outer braces are ordinary text.
TEST(FillPlaceholder, ReplacesEveryOccurrenceLeftToRightAndInsertsValuesLiterally) {
    struct Case {
        const char* text;
        const char* name;
        const char* value;
        const char* filled;
    };
    const Case cases[] = {
        {"Maximum length is {max} characters.", "max", "56", "Maximum length is 56 characters."},
        {"{max}/{max}", "max", "7", "7/7"},
        {"{max}", "max", "{max}", "{max}"},  // not filled again
        {"a {target} b", "target", "%s", "a %s b"},
        {"no placeholder", "max", "1", "no placeholder"},
        {"{ max }", "max", "1", "{ max }"},
        {"{{max}}", "max", "1", "{1}"},
        {"", "max", "1", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fill_placeholder(c.text, c.name, c.value), c.filled) << c.text;
}

// In each row, mismatch means that typed characters go beyond the common prefix, and complete
// means that prefix, typed and token counts are equal. "DELETE " has prefix 6 but 7 typed, so a
// trailing space is a mismatch. "Café" counts 4 although its UTF-8 form has 5 bytes.
TEST(MatchTypedText, CountsCharactersExactly) {
    struct Case {
        const char* token;
        const char* typed;
        size_t prefix, typed_count, token_count;
        bool mismatch, complete;
    };
    const Case cases[] = {
        {"DELETE", "", 0, 0, 6, false, false},       {"DELETE", "DEL", 3, 3, 6, false, false},
        {"DELETE", "DELETE", 6, 6, 6, false, true},  {"DELETE", "DELx", 3, 4, 6, true, false},
        {"DELETE", "delete", 0, 6, 6, true, false},  {"DELETE", "DELETE ", 6, 7, 6, true, false},
        {"Café", "Caf", 3, 3, 4, false, false},      {"Café", "Café", 4, 4, 4, false, true},
        {"Café", "Cafe\u0301", 3, 5, 4, true, false},  // no normalisation
        {"删除", "删", 1, 1, 2, false, false},        {"", "", 0, 0, 0, false, true},
        {"", "x", 0, 1, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.token) + " / " + c.typed);
        const TypedMatch m = match_typed_text(c.token, c.typed);
        EXPECT_EQ(m.prefix, c.prefix);
        EXPECT_EQ(m.typed, c.typed_count);
        EXPECT_EQ(m.token, c.token_count);
        EXPECT_EQ(m.mismatch, c.mismatch);
        EXPECT_EQ(m.complete, c.complete);
    }
}

// Rounding comes before the split into minutes, so 59.6 becomes 60 and shows "1:00", not "60s".
// Minutes do not roll over into hours: 3725 is 62 × 60 + 5. Infinity stops at the largest 32-bit
// unsigned value, 4294967295 = 71582788 × 60 + 15, while NaN and negative times give zero.
TEST(FormatElapsed, SecondsThenMinutesAndSeconds) {
    const std::pair<float, const char*> cases[] = {
        {0.4f, "0s"},      {59.4f, "59s"}, {59.6f, "1:00"}, {3725.0f, "62:05"}, {-3.0f, "0s"},
        {NAN, "0s"},       {std::numeric_limits<float>::infinity(), "71582788:15"}, {60.0f, "1:00"}, {0.5f, "1s"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(format_elapsed(seconds), text) << seconds;
}

}  // namespace
}  // namespace veltrane::ui_kit
