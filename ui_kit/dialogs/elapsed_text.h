#pragma once
// The elapsed time of a running job as the progress sheet shows it.

#include <string>

namespace veltrane::ui_kit {

// Whole seconds (rounded; negative or not a number gives 0, past 2³² − 1 saturates): under a minute
// "{s}s", else "{minutes}:{ss}" — 0.4 → "0s", 59.6 → "1:00", 3725 → "62:05".
std::string format_elapsed(float seconds);

}  // namespace veltrane::ui_kit
