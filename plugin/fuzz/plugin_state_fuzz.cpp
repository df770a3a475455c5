// State payloads from a host: program reference records and JSON envelopes, well-formed or not.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "plugin/fuzz/plugin_state_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!veltrane::plugin::fuzzing::plugin_state_round_trips(bytes)) std::abort();
    return 0;
}
