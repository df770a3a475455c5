/*
 * Pins the code, name and exact message of each listed EngineError. It also separates the two
 * kinds of code that give no error: the success code yields an empty optional, while an unassigned
 * code fails an internal check.
 */
#include "engine/api/engine_error.h"
#include "base/tests/expect_check_failure.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

TEST(EngineError, MessagesAreExact) {
    struct Row {
        uint8_t code;
        std::string_view name;
        std::string_view message;
    };
    // Code 6 is left out because it is unassigned. The first message splits its literal before 384
    // because a hex escape takes every hex digit that follows, so the digits would otherwise join
    // the last escape.
    const Row rows[] = {
        {0, "Invalid", "Audio must be a finite mono or stereo signal at 8\xE2\x80\x93" "384 kHz"},
        {1, "TooLarge", "Audio exceeds the memory or duration limit"},
        {2, "Cancelled", "Operation cancelled"},
        {3, "Decode", "Cannot decode this file"},
        {4, "Source", "The source and destination must be different files"},
        {5, "Write", "Cannot write the selected file"},
        {7, "PresetName", "The preset name must contain 1 to 56 visible characters"},
        {8, "Duplicate", "A preset with this name already exists"},
        {9, "Conflict", "The preset changed in another window"},
        {10, "Preset", "The file is not a Veltrane preset"},
        {11, "Project", "The project is incomplete or damaged"},
        {12, "Rate", "The selected output does not support this sample rate"},
        {13, "Device", "The audio device could not start"},
        {14, "Input", "No suitable input device"},
        {15, "Busy", "The audio worker is busy"},
    };
    for (const Row& row : rows) {
        const std::optional<EngineError> error = engine_error_from_code(row.code);
        // Stops the test here on an empty optional, which the lines below would dereference.
        ASSERT_TRUE(error);
        EXPECT_EQ(code_of(*error), row.code);
        EXPECT_EQ(engine_error_message(*error), row.message);
        EXPECT_EQ(engine_error_name(*error), row.name);
    }
}

TEST(EngineError, SuccessCodeReadsAsNoError) {
    EXPECT_EQ(kSuccessCode, 16);
    EXPECT_FALSE(engine_error_from_code(kSuccessCode));
}

TEST(EngineErrorCheckTest, UnusedCodeIsAProgrammingError) {
    // 6 is the gap inside the table and 17 the first number past the success code.
    EXPECT_CHECK_FAILURE((void)engine_error_from_code(6), "internal check failed");
    EXPECT_CHECK_FAILURE((void)engine_error_from_code(17), "internal check failed");
}

}  // namespace
}  // namespace veltrane
