#pragma once
// The health of a running output stream as one byte, and the underruns it recovered from: written by the
// stream's error callback, read by the audio I/O worker at every tick. No lock on either side.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/audio/audio_host.h"

namespace veltrane {

inline constexpr uint8_t kOutputHealthy = 0;
inline constexpr uint8_t kOutputDeviceLost = 1;
inline constexpr uint8_t kOutputStreamError = 2;
inline constexpr uint8_t kOutputNoPlaybackClock = 3;

struct OutputStatus {
    std::atomic<uint8_t> byte{kOutputHealthy};
    std::atomic<uint64_t> underruns{0};
};

// The stream's error callback: an underrun is counted and leaves the stream healthy; a lost device, a device
// without a playback clock, or any other error is kept as the status byte. The error's own text is not kept.
void record_output_error(OutputStatus& status, const StreamError& error);

// What a status byte means when it is a failure; none for the healthy values 0 and 4.
std::optional<std::string_view> output_status_message(uint8_t status);

}  // namespace veltrane
