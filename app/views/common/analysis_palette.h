#pragma once
// The colours the analysis pages share, by role, and the rule that picks the spectrum they show. Most
// roles are studio palette tokens; the muted text, the three stage colours and magenta are the analysis
// views' own. Fading a colour is the toolkit's byte scaling (`scale_colour`).

#include "app/state/studio_palette.h"
#include "app/state/studio_view.h"
#include "engine/analysis/spectrum_frame.h"
#include "toolkit/color.h"

namespace veltrane {

struct AnalysisPalette {
    toolkit::Color32 background;
    toolkit::Color32 grid;
    toolkit::Color32 text;
    toolkit::Color32 secondary_text;
    toolkit::Color32 muted_text;
    toolkit::Color32 accent;  // scene A
    toolkit::Color32 teal;
    toolkit::Color32 blue;
    toolkit::Color32 violet;  // scene B
    toolkit::Color32 gold;
    toolkit::Color32 magenta;
};

// The roles for the studio palette's light or dark mode (its dark flag).
AnalysisPalette analysis_palette(const StudioPalette& studio);

// Whether the offline analysis of the loaded track is shown: it must be present, neither the host input
// nor the live input may be on, and no live signal may have arrived. Otherwise the live spectra are shown.
bool offline_analysis_used(bool offline_present, bool host_input, bool live_input, bool live_signal);

// The same rule over a studio view: its track analysis, host flag, live-input flag and live view.
bool offline_analysis_used(const StudioView& view);

// The spectrum the views read levels from: the offline average when the offline analysis is used, else the
// live processed spectrum when it has signal, else the live original. None without any analysis.
const SpectrumFrame* shown_spectrum(const StudioView& view);

}  // namespace veltrane
