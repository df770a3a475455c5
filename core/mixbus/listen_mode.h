#pragma once

#include <cstdint>

namespace veltrane {

// What the listener hears of the processed signal.
enum class ListenMode : uint8_t { Stereo = 0, Mono = 1, Side = 2, Delta = 3 };

}  // namespace veltrane
