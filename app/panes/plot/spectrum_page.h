#pragma once
// The analysis panel's spectrum page for the Tone, Contour and Overview tabs: the frequency and level grid,
// the waterfall, the original and processed spectra, the reference, and on Tone and Overview the tone curve
// with its nodes (with the A/B band while the scenes are blended), on Contour the contour view.

#include <cstdint>

#include "app/state/stage_tab_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/common/plot_scale.h"
#include "toolkit/color.h"
#include "toolkit/geometry.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

// The plot inside the page's rectangle: 42 in from the left, 43 from the top, 37 from the right and 27
// from the bottom; the contour axis on tab 1.
PlotScale spectrum_plot(const toolkit::Rect& rect, uint8_t tab);

// The tone curve's colour: mixed from accent (scene A) to violet (scene B) by the blend while the Tone
// stage is on and Bypass off, else the muted text colour.
toolkit::Color32 tone_curve_colour(const Patch& patch, float blend, toolkit::Color32 accent, toolkit::Color32 violet,
                                   toolkit::Color32 muted);

// Whether the band between scene A's and scene B's tone curves is drawn: Tone on, Bypass off, and the
// blend strictly between 0 and 1.
bool shows_scene_band(const Patch& patch, float blend);

void spectrum_page(toolkit::Ui& ui, const StudioView& view, const toolkit::Rect& rect, StageTabState& tabs,
                   UiActions& actions);

}  // namespace veltrane
