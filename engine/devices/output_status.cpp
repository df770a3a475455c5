#include "engine/devices/output_status.h"

namespace veltrane {

void record_output_error(OutputStatus& status, const StreamError& error) {
    if (error.kind == StreamErrorKind::Underrun) {
        status.underruns.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    uint8_t byte = kOutputStreamError;
    if (error.kind == StreamErrorKind::DeviceLost) byte = kOutputDeviceLost;
    if (error.kind == StreamErrorKind::NoPlaybackClock) byte = kOutputNoPlaybackClock;
    status.byte.store(byte, std::memory_order_release);
}

std::optional<std::string_view> output_status_message(uint8_t status) {
    switch (status) {
        case 0:
        case 4: return std::nullopt;
        case kOutputDeviceLost: return "audio output device is no longer available";
        case kOutputStreamError: return "audio output backend reported a stream error";
        case kOutputNoPlaybackClock: return "audio output device is consuming samples without a playback clock";
        default: return "audio output stream reported an unknown error";
    }
}

}  // namespace veltrane
