/*
 * Formats the audio side's diagnostic lines and limits how often underruns are reported, by
 * counting ticks instead of reading a clock.
 */
#include "engine/devices/audio_diagnostics.h"

#include <algorithm>
#include <cstdio>

namespace veltrane {

void write_diagnostic_to_stderr(std::string_view line) {
    std::fprintf(stderr, "Veltrane: %.*s\n", static_cast<int>(line.size()), line.data());
}

std::string no_realtime_priority_line(std::string_view why) {
    return "audio runs without real-time priority: " + std::string(why);
}

// The tick count stops at the limit, so a quiet spell cannot wrap it. Underruns that arrive too
// early stay unreported and are included in the next line.
std::optional<std::string> UnderrunReport::at_tick(uint64_t underruns) {
    if (ticks_since_line_ < ticks_per_line_) ++ticks_since_line_;
    if (underruns <= reported_ || ticks_since_line_ < ticks_per_line_) return std::nullopt;
    const uint64_t since_last_line = underruns - reported_;
    reported_ = underruns;
    ticks_since_line_ = 0;
    return "audio output underrun: " + std::to_string(since_last_line) + " in the last second";
}

uint32_t ticks_per_second(std::chrono::milliseconds tick) {
    // Rounds up: 28 ms gives 1027 / 28 = 36 ticks, or 1008 ms. A tick of zero or less counts as 1
    // ms, avoiding division by zero.
    const auto milliseconds = std::max<std::chrono::milliseconds::rep>(tick.count(), 1);
    return static_cast<uint32_t>(std::min<std::chrono::milliseconds::rep>((1000 + milliseconds - 1) / milliseconds, 1000));
}

}  // namespace veltrane
