#pragma once
// The row above the spectrum plot: at the left what the tone panel reads at the pointer, then a legend
// of what the plot shows, at the right the reference buttons (close, match tone and the reference's name
// with a reference loaded; the waterfall's "Depth" toggle and "Open reference" without one).

#include <string_view>
#include <vector>

#include "app/panes/plot/tone_panel.h"
#include "app/state/stage_tab_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/color.h"
#include "toolkit/geometry.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

struct AnalysisPalette;

struct LegendEntry {
    std::string_view text;  // English catalogue key, translated when drawn
    toolkit::Color32 colour;
    bool shown = false;
    bool dashed = false;
};

// The legend in order: Original, Processed, Range, Gain reduction, Tone and Reference, each shown by the
// tab, the processed spectrum's presence and the reference. On Contour a row narrower than 720 points with a
// reference drops Original and Processed.
std::vector<LegendEntry> legend_entries(const AnalysisPalette& colours, uint8_t tab, bool processed_present,
                                        bool reference_loaded, float blend, float row_width);

// Draws the reading's probe frequency, the curve's name and gain and, when it has one, the spectrum level at
// the probe, each only when it fits before the row's limit, in the strip's palette; returns where the next item
// may start.
float tone_legend(const ToneReading& reading, toolkit::Ui& ui, const AnalysisPalette& colours, const StudioView& view,
                  const toolkit::Rect& row);

// Draws the row over the top of `rect`. A reading with state 2 shows no tone reading. Match tone selects
// the Tone tab, Depth writes the tab and the depth-hidden flag; the reference actions are appended.
void plot_tab_strip(toolkit::Ui& ui, const StudioView& view, const toolkit::Rect& rect, bool processed_present,
                    StageTabState& tabs, UiActions& actions, const ToneReading& reading);

}  // namespace veltrane
