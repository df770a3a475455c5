#pragma once
// The report centre's text and accent colours, by theme.

#include "app/views/common/analysis_palette.h"
#include "toolkit/color.h"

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

// The studio palette's roles under the report's names.
inline ReportColours report_colours(bool dark) {
    const AnalysisPalette p = analysis_palette(build_studio_palette(dark));
    return {p.text, p.secondary_text, p.muted_text, p.teal, p.accent, p.violet, p.blue, p.grid};
}

// The header strip's inset panel is dark in both themes, so the strip always draws its texts in the dark
// palette; the light theme's dark texts would vanish on it.
inline constexpr bool kHeaderIsDark = true;

// The colour of proposal 0 Balanced, 1 Warm or 2 Punchy.
inline toolkit::Color32 proposal_colour(const ReportColours& colours, size_t proposal) {
    return proposal == 1 ? colours.warm : proposal == 2 ? colours.punchy : colours.accent;
}

}  // namespace veltrane
