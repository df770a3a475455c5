/*
 * Formats a duration as seconds or as minutes and seconds, rounding before it picks the form.
 */
#include "ui_kit/dialogs/elapsed_text.h"

#include <cmath>
#include <cstdio>

#include "base/numbers.h"

namespace veltrane::ui_kit {

std::string format_elapsed(float seconds) {
    const uint32_t s = saturating_cast<uint32_t>(std::round(std::fmax(seconds, 0.0f)));
    if (s < 60) return std::to_string(s) + "s";
    // The largest value, 4294967295 seconds, gives "71582788:15", 12 bytes with the terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%u:%02u", static_cast<unsigned>(s / 60), static_cast<unsigned>(s % 60));
    return text;
}

}  // namespace veltrane::ui_kit
