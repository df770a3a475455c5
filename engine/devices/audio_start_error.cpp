#include "engine/devices/audio_start_error.h"

namespace veltrane {

std::string audio_start_error_text(const AudioStartError& error) {
    switch (error.kind) {
        case AudioStartError::Kind::Device: return "audio device error: " + error.message;
        case AudioStartError::Kind::Stream: return "audio stream error: " + error.message;
        case AudioStartError::Kind::TimedOut: break;
    }
    return "audio stream start timed out after " + std::to_string(error.milliseconds) + " ms";
}

EngineError output_start_error_code(const OutputStartError& error) {
    if (const auto* code = std::get_if<EngineError>(&error)) return *code;
    return EngineError::Device;
}

}  // namespace veltrane
