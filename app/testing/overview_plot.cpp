/*
 * Draws the overview plot from a studio view: the curves go down first as one clipped stack, then
 * the tone panel is laid over them and its reading is returned. Paint order is the layering, so
 * later calls cover earlier ones. The live view supplies the waterfall and the two spectra, while
 * the tone curve comes from the view's effective program.
 */
#include "app/testing/overview_plot.h"

#include <algorithm>

#include "app/panes/plot/waterfall_painters.h"
#include "app/views/common/curve_sampling.h"
#include "app/views/common/spectrum_fill.h"
#include "engine/analysis/live_view_state.h"
#include "engine/assist/tonal_fit.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::app_testing {

using toolkit::Color32;
using toolkit::Rect;

namespace {

}  // namespace

void paint_overview_curves(const toolkit::Painter& page, const AnalysisPalette& colours, const StudioView& view,
                           const PlotScale& s) {
    const Rect plot{{s.left, s.top}, {s.right, s.bottom}};
    const toolkit::Painter painter = page.with_clip_rect(plot);
    // view.live_view must be set before this call.
    const LiveViewState& live = *view.live_view;
    const PlotRamp ramp{plot, colours.teal, colours.blue, colours.violet};

    const RibbonColours ribbon{colours.background,
                               {colours.violet, colours.magenta, ui_kit::mix_colours(colours.violet, colours.accent, 0.67f)}};
    // Half the device rate, so 24000 at 48000; the floor of 1 keeps the window from being zero
    // when the rate is 0 or 1.
    const uint64_t window = std::max<uint64_t>(1, view.device_rate / 2);
    paint_live_waterfall(ramp, painter, live.waterfall, live.frames_received, window, s, 1.0f, ribbon);

    if (has_audible_tone(live.displayed_dry)) {
        painter.add(solid_polyline(sample_curve_polyline(s, live.displayed_dry.spectrum), 1.0f,
                             toolkit::scale_colour(colours.secondary_text, 0.48f)));
    }
    paint_spectrum_fill(ramp, painter, sample_curve_polyline(s, live.displayed_processed.spectrum), 0.97f);

    const auto tone = log_frequency_curve(s, view.program.effective, view.device_rate);
    // The wide, faint strokes come first and form a glow around the full-strength stroke of width
    // 2, which is drawn last.
    for (const auto& [width, fade] : {std::pair{8.0f, 0.075f}, {4.0f, 0.14f}, {2.0f, 1.0f}}) {
        painter.add(solid_polyline(tone, width, toolkit::scale_colour(colours.accent, fade)));
    }
}

ToneReading show_overview_plot(toolkit::Ui& ui, const AnalysisPalette& colours, const StudioView& view,
                               const PlotScale& plot, StageTabState& tabs, UiActions& actions) {
    paint_overview_curves(ui.painter(), colours, view, plot);
    return tone_panel(ui, view, tabs, plot, colours.accent, actions);
}

}  // namespace veltrane::app_testing
