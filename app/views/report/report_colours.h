#pragma once
// The report centre's text and accent colours, by theme.

#include "studio_kit/components/analysis/kit_colour.h"

namespace veltrane {

struct ReportColours {
    toolkit::Color32 strong;     // names and values in focus
    toolkit::Color32 secondary;  // the rest, and the user's own version
    toolkit::Color32 muted;      // ticks and small notes
    toolkit::Color32 accent;     // Balanced, the positive tone difference, progress
    toolkit::Color32 warm;       // Warm, a true peak above 0 dBTP
    toolkit::Color32 punchy;
    toolkit::Color32 negative;   // a negative tone difference
    toolkit::Color32 grid;       // grid and baselines
};

inline ReportColours report_colours(bool dark) {
    using studio_kit::rgb;
    if (dark) {
        return {rgb(0xF3F2EE), rgb(0xB2B3C1), rgb(0x85889B), rgb(0x39F0D6),
                rgb(0xFF7445), rgb(0xB78FFF), rgb(0x4BADFF), rgb(0x33384B)};
    }
    return {rgb(0x1B1C22), rgb(0x4A4B56), rgb(0x646573), rgb(0x00776B),
            rgb(0xBA3F18), rgb(0x673FB7), rgb(0x1772B6), rgb(0xC8C7C7)};
}

// The header strip's inset panel is dark in both themes, so the strip always draws its texts in the dark
// palette; the light theme's dark texts would vanish on it.
inline constexpr bool kHeaderIsDark = true;

// The colour of proposal 0 Balanced, 1 Warm or 2 Punchy.
inline toolkit::Color32 proposal_colour(const ReportColours& colours, size_t proposal) {
    return proposal == 1 ? colours.warm : proposal == 2 ? colours.punchy : colours.accent;
}

}  // namespace veltrane
