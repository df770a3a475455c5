/*
 * Reduces a failed output start to an engine error code and a readable text, choosing by which
 * kind of error the variant holds.
 */
#include "engine/devices/audio_start_error.h"

namespace veltrane {

std::string audio_start_error_text(const AudioStartError& error) {
    switch (error.kind) {
        case AudioStartError::Kind::Device: return "audio device error: " + error.message;
        case AudioStartError::Kind::Stream: return "audio stream error: " + error.message;
        // Leaves the switch for the return below, which builds its text from the milliseconds
        // because this kind carries no message.
        case AudioStartError::Kind::TimedOut: break;
    }
    return "audio stream start timed out after " + std::to_string(error.milliseconds) + " ms";
}

EngineError output_start_error_code(const OutputStartError& error) {
    if (const auto* failure = std::get_if<EngineFailure>(&error)) return failure->error;
    return EngineError::Device;
}

std::string output_start_error_text(const OutputStartError& error) {
    if (const auto* failure = std::get_if<EngineFailure>(&error)) return failure->cause;
    // With EngineFailure ruled out, the start error is what remains.
    return audio_start_error_text(std::get<AudioStartError>(error));
}

}  // namespace veltrane
