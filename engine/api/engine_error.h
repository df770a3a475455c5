#pragma once
// Every failure the user can meet, as one byte with one fixed English message.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane {

enum class EngineError : uint8_t {
    Invalid = 0,
    TooLarge = 1,
    Cancelled = 2,
    Decode = 3,
    Source = 4,
    Write = 5,
    // 6 is not used.
    PresetName = 7,
    Duplicate = 8,
    Conflict = 9,
    Preset = 10,
    Project = 11,
    Rate = 12,
    Device = 13,
    Input = 14,
    Busy = 15,
};

// Operations that answer a bare code byte use this value for success; it is never an EngineError.
inline constexpr uint8_t kSuccessCode = 16;

// An error with the system's, decoder's or file reader's own words for what went wrong (empty when there
// are none), for the technical details the user can copy.
struct EngineFailure {
    EngineError error = EngineError::Invalid;
    std::string cause;
};

// A failed operation as a worker reports it to the window, for the technical details of its sheet: the error,
// the file or folder the operation read or wrote (empty when it had none) and the system's, decoder's or
// library's words for what went wrong (empty when there are none).
struct FailureReport {
    EngineError error = EngineError::Invalid;
    std::string path;
    std::string cause;
};

// The user-facing message.
std::string_view engine_error_message(EngineError error);
// The variant name, for technical details.
std::string_view engine_error_name(EngineError error);

// Reads a code byte: 16 (success) gives none, an EngineError code gives that error. Any other byte is a
// programming error.
std::optional<EngineError> engine_error_from_code(uint8_t code);

constexpr uint8_t code_of(EngineError error) { return static_cast<uint8_t>(error); }

}  // namespace veltrane
