/*
 * Folds stream errors into a set of atomics on one side and turns them back into text on the
 * other. An error becomes a status byte plus a pointer to the host's message, and the byte is the
 * signal that ties the two sides together. Underruns go to a counter of their own and leave the
 * byte alone.
 */
#include "engine/devices/output_status.h"

namespace veltrane {

void record_output_error(OutputStatus& status, const StreamError& error) {
    if (error.kind == StreamErrorKind::Underrun) {
        // Relaxed is enough because no other field is published along with the count.
        status.underruns.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    uint8_t byte = kOutputStreamError;
    if (error.kind == StreamErrorKind::DeviceLost) byte = kOutputDeviceLost;
    if (error.kind == StreamErrorKind::NoPlaybackClock) byte = kOutputNoPlaybackClock;
    status.host_text.store(error.message.data(), std::memory_order_relaxed);
    status.host_text_size.store(error.message.size(), std::memory_order_relaxed);
    // Stored last, with release, so that a reader whose acquire load sees this byte also sees the
    // stores above.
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

std::optional<std::string> output_failure_text(const OutputStatus& status) {
    const std::optional<std::string_view> meaning = output_status_message(status.byte.load(std::memory_order_acquire));
    if (!meaning) return std::nullopt;
    std::string text(*meaning);
    const char* host_text = status.host_text.load(std::memory_order_relaxed);
    const std::size_t size = status.host_text_size.load(std::memory_order_relaxed);
    if (host_text != nullptr && size > 0) text.append(": ").append(host_text, size);
    return text;
}

}  // namespace veltrane
