#pragma once
// The health of a running output stream as one byte with the host's text of its error, and the underruns it
// recovered from: written by the stream's error callback, read by the audio I/O worker at every tick. No lock
// on either side.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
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
    // The host's own text of the last error (static storage, as StreamError promises), stored before the byte.
    std::atomic<const char*> host_text{nullptr};
    std::atomic<std::size_t> host_text_size{0};
};

// The stream's error callback: an underrun is counted and leaves the stream healthy; a lost device, a device
// without a playback clock, or any other error is kept as the status byte with the host's text. Stores a few
// words; allocates nothing.
void record_output_error(OutputStatus& status, const StreamError& error);

// What a status byte means when it is a failure; none for the healthy values 0 and 4.
std::optional<std::string_view> output_status_message(uint8_t status);

// The failure of a stream whose status is a failure, for technical details: its meaning and the host's text
// ("audio output device is no longer available: No such device"); none while the stream is healthy.
std::optional<std::string> output_failure_text(const OutputStatus& status);

}  // namespace veltrane
