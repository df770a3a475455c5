#pragma once
// The property the state fuzz target checks, shared with the test that replays its seed corpus: a payload
// that reads as a Program writes back to a state that reads as the same Program.

#include <string_view>

#include "plugin/state/plugin_state.h"

namespace veltrane::plugin::fuzzing {

inline bool plugin_state_round_trips(std::string_view bytes) {
    const std::optional<Program> program = parse_plugin_state(bytes);
    if (!program) return true;
    const std::optional<std::string> written = serialize_plugin_state(*program);
    if (!written) return false;
    const std::optional<Program> again = parse_plugin_state(*written);
    return again && *again == *program;
}

}  // namespace veltrane::plugin::fuzzing
