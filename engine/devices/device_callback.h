#pragma once
// The data callback of an output stream, one instance per device sample format: pulls stereo from the
// renderer (fed by the live-input reader when live input plays) in chunks of at most the scratch size, spreads it over the device's channels (a mono device gets
// the mid signal, channels past the second get silence) and converts every value to the device format.
// The first call of a stream promotes its thread to real-time priority. Never allocates, locks or waits.

#include <cstdint>
#include <span>

#include "engine/devices/output_callback_state.h"

namespace veltrane {

// Instantiated for int8_t, int16_t, int32_t, int64_t, the four unsigned types of those widths, float and double.
template <typename Sample>
void fill_device_buffer(std::span<Sample> buffer, OutputCallbackState& state);

}  // namespace veltrane
