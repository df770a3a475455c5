#pragma once
// Why an output stream could not be started, with the texts shown in technical details.

#include <cstdint>
#include <string>
#include <variant>

#include "engine/api/engine_error.h"

namespace veltrane {

struct AudioStartError {
    enum class Kind : uint8_t { Device, Stream, TimedOut };

    Kind kind = Kind::Stream;
    std::string message;        // Device and Stream
    uint64_t milliseconds = 0;  // TimedOut

    static AudioStartError device(std::string message) { return {Kind::Device, std::move(message), 0}; }
    static AudioStartError stream(std::string message) { return {Kind::Stream, std::move(message), 0}; }
    static AudioStartError timed_out(uint64_t milliseconds) { return {Kind::TimedOut, {}, milliseconds}; }

    friend bool operator==(const AudioStartError&, const AudioStartError&) = default;
};

// "audio device error: …", "audio stream error: …" or "audio stream start timed out after N ms".
std::string audio_start_error_text(const AudioStartError& error);

// Start-up fails with a start error of its own or with an engine failure (a rate out of range, a track that
// cannot be converted).
using OutputStartError = std::variant<AudioStartError, EngineFailure>;

// The code the route opener reports: the engine code itself, or Device for every start error.
EngineError output_start_error_code(const OutputStartError& error);

// What went wrong, for technical details: the start error's text or the engine failure's cause.
std::string output_start_error_text(const OutputStartError& error);

}  // namespace veltrane
