#include "app/views/timeline/play_time.h"

#include <cstdint>
#include <cstdio>

#include "base/numbers.h"
#include "ui_kit/i18n/number_texts.h"

namespace veltrane::app {

std::string format_play_time(double seconds, ui_kit::LanguageCode language) {
    // Saturating: NaN gives 0, and huge values stay in range instead of being undefined casts.
    const uint64_t whole = seconds > 0.0 ? saturating_cast<uint64_t>(seconds) : 0;
    const uint64_t tenths = seconds > 0.0 ? saturating_cast<uint64_t>(seconds * 10.0) % 10 : 0;
    char minutes[32];
    char rest[8];
    std::snprintf(minutes, sizeof minutes, "%02llu:", static_cast<unsigned long long>(whole / 60));
    std::snprintf(rest, sizeof rest, "%02u.%u", static_cast<unsigned>(whole % 60), static_cast<unsigned>(tenths));
    // The separator is localised on the seconds alone: the whole text, with its colon, is not a plain number.
    return minutes + ui_kit::localise_decimal_separator(language, rest);
}

}  // namespace veltrane::app
