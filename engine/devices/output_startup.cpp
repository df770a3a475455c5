/*
 * Carries the worker's start-up messages and waits for the final one. The wait loops over step
 * messages, switching between a timed and an untimed receive, until a final message, a timeout or
 * a closed channel ends it.
 */
#include "engine/devices/output_startup.h"

#include <algorithm>
#include <utility>

namespace veltrane {

bool send_startup_message(Sender<OutputStartupMessage>& handshake, OutputStartupMessage message) {
    return handshake.send(std::move(message));
}

StartupOutcome await_output_startup(Receiver<OutputStartupMessage>& handshake, std::chrono::milliseconds budget) {
    using Clock = std::chrono::steady_clock;
    Clock::duration remaining = budget;
    bool timed = true;
    while (true) {
        std::optional<OutputStartupMessage> message;
        if (timed) {
            const Clock::time_point began = Clock::now();
            const Receive status = handshake.receive_for(remaining, message);
            if (status != Receive::Received) return {status, std::nullopt};
            // Only time spent in timed waits is charged: a message after 1200 ms leaves 3800 of
            // 5000. The floor of zero keeps a late message from making the remainder negative.
            remaining = std::max(Clock::duration::zero(), remaining - (Clock::now() - began));
        } else {
            // While the budget is paused, only a message or the closing of the channel ends this
            // wait.
            message = handshake.receive();
            if (!message) return {Receive::Closed, std::nullopt};
        }
        if (std::holds_alternative<output_startup::Preparing>(*message)) {
            timed = false;
        } else if (std::holds_alternative<output_startup::Prepared>(*message)) {
            timed = true;
        } else {
            return {Receive::Received, std::move(message)};
        }
    }
}

}  // namespace veltrane
