/*
 * Maps error codes to their fixed names and messages through one table indexed by the code byte.
 * Both text lookups go through text_of, which checks the code before indexing, and the conversion
 * from a raw byte applies the same test. A new error therefore needs its table row at the position
 * of its enum value.
 */
#include "engine/api/engine_error.h"

#include "base/check.h"

namespace veltrane {
namespace {

struct ErrorText {
    std::string_view name;
    std::string_view message;
};

// Indexed by code; code 6 is unused.
constexpr ErrorText kTexts[] = {
    {"Invalid", "Audio must be a finite mono or stereo signal at 8\u2013384 kHz"},
    {"TooLarge", "Audio exceeds the memory or duration limit"},
    {"Cancelled", "Operation cancelled"},
    {"Decode", "Cannot decode this file"},
    {"Source", "The source and destination must be different files"},
    {"Write", "Cannot write the selected file"},
    {"", ""},
    {"PresetName", "The preset name must contain 1 to 56 visible characters"},
    {"Duplicate", "A preset with this name already exists"},
    {"Conflict", "The preset changed in another window"},
    {"Preset", "The file is not a Veltrane preset"},
    {"Project", "The project is incomplete or damaged"},
    {"Rate", "The selected output does not support this sample rate"},
    {"Device", "The audio device could not start"},
    {"Input", "No suitable input device"},
    {"Busy", "The audio worker is busy"},
};

// The table has 16 rows, so codes 0 to 15 pass except the empty row 6, and kSuccessCode (16) is
// not an error code.
bool is_engine_error_code(uint8_t code) { return code < std::size(kTexts) && code != 6; }

const ErrorText& text_of(EngineError error) {
    VELTRANE_CHECK(is_engine_error_code(code_of(error)));
    return kTexts[code_of(error)];
}

}  // namespace

std::string_view engine_error_message(EngineError error) { return text_of(error).message; }

std::string_view engine_error_name(EngineError error) { return text_of(error).name; }

std::optional<EngineError> engine_error_from_code(uint8_t code) {
    // Success must be handled before the check, which would reject 16.
    if (code == kSuccessCode) return std::nullopt;
    VELTRANE_CHECK(is_engine_error_code(code));
    return static_cast<EngineError>(code);
}

}  // namespace veltrane
