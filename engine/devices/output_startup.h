#pragma once
// The start-up hand-shake between the route opener and the output worker: a rendezvous channel on which
// the worker reports its steps, and the opener's wait with a time budget that pauses while the worker
// prepares the renderer (converting a long track may take longer than the whole budget).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/channel/channel.h"
#include "engine/devices/audio_start_error.h"

namespace veltrane {

struct StreamInfo {
    std::string device_name;
    uint32_t sample_rate = 0;
    uint32_t buffer_frames = 0;  // the size asked for, also when the device runs its default size
    uint16_t channels = 0;

    friend bool operator==(const StreamInfo&, const StreamInfo&) = default;
};

namespace output_startup {
struct Preparing {};                // the opener stops its budget
struct Prepared {};                 // the opener resumes it
struct Ready { StreamInfo info; };  // the stream runs
struct Failed { OutputStartError error; };  // the worker is ending
}  // namespace output_startup

using OutputStartupMessage = std::variant<output_startup::Preparing, output_startup::Prepared,
                                          output_startup::Ready, output_startup::Failed>;

inline constexpr std::chrono::milliseconds kOutputStartupBudget{5000};

// True when the opener took the message; false when it no longer waits (the message is dropped).
bool send_startup_message(Sender<OutputStartupMessage>& handshake, OutputStartupMessage message);

// Ready or Failed as sent, TimedOut when the budget ran out while it was running, Closed when the worker
// ended without a last word.
struct StartupOutcome {
    Receive status = Receive::Closed;
    std::optional<OutputStartupMessage> message;  // Ready or Failed, when status is Received
};

StartupOutcome await_output_startup(Receiver<OutputStartupMessage>& handshake, std::chrono::milliseconds budget);

}  // namespace veltrane
