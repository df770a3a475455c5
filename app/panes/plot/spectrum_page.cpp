/*
 * Paints the plot from back to front and then runs the controls that lie over it. One PlotScale
 * places the grid, spectra, curves and nodes, and one SpectrumSource, chosen once per frame, feeds
 * both the waterfall and the spectra. The grid is painted without a clip because its labels lie
 * outside the plot; the waterfall, spectra, reference and tone curves are clipped to it. On
 * Contour the page ends with the strip and the contour view. On the other tabs the tone panel must
 * run before the strip, which shows the reading it returns.
 */
#include "app/panes/plot/spectrum_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/panes/plot/axis_labels.h"
#include "app/panes/plot/plot_tab_strip.h"
#include "app/panes/plot/tone_panel.h"
#include "app/panes/plot/waterfall_painters.h"
#include "app/views/common/analysis_palette.h"
#include "app/views/common/curve_sampling.h"
#include "app/views/common/spectrum_fill.h"
#include "app/views/contour/contour_view.h"
#include "engine/analysis/live_view_state.h"
#include "engine/analysis/track_analysis.h"
#include "engine/assist/tonal_fit.h"
#include "studio_kit/components/analysis/kept_shapes.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using toolkit::Align2;
using toolkit::Color32;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;
using toolkit::scale_colour;

constexpr float kGridFrequencies[] = {20,   30,   40,   50,   70,   100,  150,  200,   300,   400,   500,
                                      700,  1000, 1500, 2000, 3000, 4000, 5000, 7000, 10000, 15000, 20000};
struct FrequencyLabel {
    float frequency;
    const char* text;
};
// A label appears only if its frequency is also in kGridFrequencies, since the grid loop is what
// looks it up.
constexpr FrequencyLabel kFrequencyLabels[] = {{20, "20"},   {50, "50"},   {100, "100"}, {200, "200"}, {500, "500"},
                                               {1000, "1k"}, {2000, "2k"}, {5000, "5k"}, {10000, "10k"}, {20000, "20k"}};
constexpr int kLevelLabels[] = {-72, -60, -48, -36, -24, -12};
constexpr float kRevealSeconds = 0.24f;

toolkit::FontId spectrum_mono(float size) { return {size, toolkit::monospace_family()}; }
Rect plot_rect(const PlotScale& s) { return {{s.left, s.top}, {s.right, s.bottom}}; }

const char* labelled(float frequency) {
    for (const FrequencyLabel& label : kFrequencyLabels) {
        // Exact comparison of floats holds here because both tables contain whole numbers that a
        // float represents exactly.
        if (label.frequency == frequency) return label.text;
    }
    return nullptr;
}

std::string tone_label(int gain) {
    std::string text = format_signed_integer(gain);
    // 4 becomes "+4" and 0 stays bare; a negative gain keeps the sign that format_signed_integer
    // gives it.
    if (gain > 0) text.insert(text.begin(), '+');
    return text;
}

void paint_spectrum_grid(const toolkit::Painter& painter, const PlotScale& plot, const AnalysisPalette& colours) {
    for (float f : kGridFrequencies) {
        const float x = frequency_to_x(plot, f);
        const char* text = labelled(f);
        // Having a label also decides the line's strength: labelled frequencies are drawn at 0.42
        // and the ones between at 0.11.
        painter.line_segment({x, plot.top}, {x, plot.bottom}, Stroke{1.0f, scale_colour(colours.grid, text ? 0.42f : 0.11f)});
        if (text) painter.text({x, plot.bottom + 13.0f}, Align2::center_center(), text, spectrum_mono(10.5f), colours.muted_text);
    }
    // The gain axis covers 16 dB in steps of 4: from −16 to 0 on Contour, where the curve is a
    // reduction, and from −8 to +8 elsewhere, five lines either way.
    const int top = plot.contour ? 0 : 8;
    for (int gain = top - 16; gain <= top; gain += 4) {
        const float y = tone_to_y(plot, static_cast<float>(gain));
        const Color32 line = gain == 0 ? scale_colour(colours.muted_text, 0.45f) : scale_colour(colours.grid, 0.42f);
        painter.line_segment({plot.left, y}, {plot.right, y}, Stroke{1.0f, line});
        painter.text({plot.right + 10.0f, y}, Align2::left_center(), tone_label(gain), spectrum_mono(10.5f), colours.muted_text);
    }
    // Levels get text but no lines, since the horizontal lines belong to the gain axis at the
    // right and the two scales do not share their steps.
    for (int level : kLevelLabels) {
        painter.text({plot.left - 8.0f, level_to_y(plot, static_cast<float>(level))}, Align2::right_center(),
                     format_signed_integer(level), spectrum_mono(10.5f), colours.muted_text);
    }
}

// What the spectra are drawn from this frame.
struct SpectrumSource {
    bool offline = false;
    const SpectrumFrame* first = nullptr;      // the original (live) or the offline spectrum
    const SpectrumFrame* processed = nullptr;  // set when the live processed spectrum has signal
};

// Offline analysis wins over the live view, and with neither both pointers stay null. The pointers
// lead into the view's own data, so the result must not outlive the view.
SpectrumSource spectrum_source(const StudioView& view) {
    if (offline_analysis_used(view)) return {true, &view.analysis->average, nullptr};
    if (view.live_view == nullptr) return {};
    const LiveViewState& live = *view.live_view;
    // A silent processed spectrum is left null, which makes paint_spectra give the fill to the
    // original instead.
    return {false, &live.displayed_dry, has_audible_tone(live.displayed_processed) ? &live.displayed_processed : nullptr};
}

void paint_waterfall(toolkit::Ui& ui, const toolkit::Painter& painter, const StudioView& view, const SpectrumSource& source,
                     const PlotScale& plot, const PlotRamp& ramp, const AnalysisPalette& colours, bool shown) {
    // Runs before the early return so that the transition keeps following its target on tabs
    // without a waterfall and while there is no signal. Hiding is animated too, so painting goes
    // on until the reveal has fallen to 0.
    const float reveal = ui_kit::animate(ui.ctx(), ui.id().child("waterfall"), shown ? 1.0f : 0.0f, kRevealSeconds,
                                         ui_kit::Easing::EaseOutCubic, ui_kit::theme_for_ui(ui).reduce_motion, false)
                             .value;
    // A processed spectrum that is set already has signal, so only the first one needs testing.
    const bool signal = source.processed != nullptr || (source.first != nullptr && has_audible_tone(*source.first));
    if (!(reveal > 0.0f) || !signal) return;
    const RibbonColours ribbon{colours.background,
                               {colours.violet, colours.magenta, ui_kit::mix_colours(colours.violet, colours.accent, 0.67f)}};
    if (source.offline) {
        // A single column is not enough to draw from; nothing is painted until there are two.
        if (view.analysis->spectrum_columns.size() > 1) {
            paint_offline_waterfall(ramp, painter, view.analysis->spectrum_columns, plot, reveal, ribbon);
        }
        return;
    }
    // Half a second of frames: 24000 at 48000 Hz. The lower bound of 1 keeps the window from being
    // zero when the device rate is still 0.
    const uint64_t window = std::max<uint64_t>(1, view.device_rate / 2);
    paint_live_waterfall(ramp, painter, view.live_view->waterfall, view.live_view->frames_received, window, plot, reveal,
                         ribbon);
}

void paint_spectra(const toolkit::Painter& painter, const SpectrumSource& source, const PlotScale& plot,
                   const PlotRamp& ramp, const AnalysisPalette& colours) {
    const float opacity = plot.contour ? 0.54f : 0.97f;
    const bool first_signal = source.first != nullptr && has_audible_tone(*source.first);
    // When the processed spectrum has the fill, the original is reduced to a thin line painted
    // first, so the fill lies over it. If the original is silent, only the fill is drawn.
    if (source.processed != nullptr) {
        if (first_signal) {
            painter.add(solid_polyline(sample_curve_polyline(plot, source.first->spectrum), 1.0f,
                                       scale_colour(colours.secondary_text, 0.48f)));
        }
        paint_spectrum_fill(ramp, painter, sample_curve_polyline(plot, source.processed->spectrum), opacity);
    } else if (first_signal) {
        paint_spectrum_fill(ramp, painter, sample_curve_polyline(plot, source.first->spectrum), opacity);
    }
}

// The curves of both scenes with the band between them, then the effective curve in three strokes. They
// change only with the patch, so they are kept apart from the live spectrum they lie over.
void paint_tone_curves(toolkit::Ui& ui, const toolkit::Painter& painter, const StudioView& view, const PlotScale& plot,
                       const AnalysisPalette& colours, Color32 c) {
    const Patch& patch = view.program.effective;
    std::vector<Vec2> a;
    std::vector<Vec2> b;
    // Outside a blend a and b stay empty, which leaves out the band and also changes the
    // description, so the kept shapes are rebuilt when the band comes or goes.
    if (shows_scene_band(patch, view.program.program.morph)) {
        const auto& scenes = view.program.program.scenes;
        a = log_frequency_curve(plot, scenes[0].patch, view.device_rate);
        b = log_frequency_curve(plot, scenes[1].patch, view.device_rate);
    }
    const std::vector<Vec2> curve = log_frequency_curve(plot, patch, view.device_rate);
    // The description must hold whatever the shapes below are built from. An input used in the
    // lambda but not added here would leave old shapes on screen after it changed. Size and axis
    // are covered because the points are already in plot coordinates.
    studio_kit::ShapesDescription description;
    description.add(a);
    description.add(b);
    description.add(curve);
    for (const Color32 colour : {colours.accent, colours.violet, c}) description.add(colour);
    studio_kit::paint_kept_shapes(ui.ctx(), ui.id().child("tone.curves"), painter, description, [&] {
        std::vector<toolkit::Shape> shapes;
        if (!a.empty()) {
            toolkit::Mesh band;
            // The shorter length bounds the loop, so curves of unequal length cannot be read past
            // their end.
            const size_t n = std::min(a.size(), b.size());
            for (size_t i = 0; i < n; ++i) {
                // Vertices go in pairs, a then b, so `at` is the index of a[i]. For i = 1 it is 2,
                // and the triangles (0, 1, 2) and (2, 1, 3) close the strip between the first two
                // pairs.
                const auto at = band.add_vertex(a[i], scale_colour(colours.accent, 0.16f));
                band.add_vertex(b[i], scale_colour(colours.violet, 0.16f));
                if (i == 0) continue;
                band.add_triangle(at - 2, at - 1, at);
                band.add_triangle(at, at - 1, at + 1);
            }
            shapes.push_back(toolkit::MeshShape{std::move(band)});
            shapes.push_back(solid_polyline(a, 1.0f, scale_colour(colours.accent, 0.51f)));
            shapes.push_back(solid_polyline(b, 1.0f, scale_colour(colours.violet, 0.57f)));
        }
        // Wide and faint first, narrow and opaque last: the two outer strokes form a glow and the
        // core lies on top in the full colour.
        shapes.push_back(solid_polyline(curve, 8.0f, scale_colour(c, 0.075f)));
        shapes.push_back(solid_polyline(curve, 4.0f, scale_colour(c, 0.14f)));
        shapes.push_back(solid_polyline(curve, 2.0f, c));
        return shapes;
    });
}

}  // namespace

// The top inset of 43 clears the tab strip, whose buttons end 35 below the rectangle's top, and
// the bottom one holds the frequency labels centred 13 below the plot. A 1180 × 420 rectangle at
// the origin gives a plot from (42, 43) to (1143, 393).
PlotScale spectrum_plot(const Rect& rect, uint8_t tab) {
    return {.left = rect.min.x + 42.0f,
            .top = rect.min.y + 43.0f,
            .right = rect.max.x - 37.0f,
            .bottom = rect.max.y - 27.0f,
            .contour = tab == kContourTab};
}

bool shows_scene_band(const Patch& patch, float blend) {
    // Switches are stored as floats in the patch, so half is the line between off and on.
    return patch_value(patch, ParamId::ToneEnabled) >= 0.5f && patch_value(patch, ParamId::Bypass) < 0.5f &&
           blend > 0.0f && blend < 1.0f;
}

Color32 tone_curve_colour(const Patch& patch, float blend, Color32 accent, Color32 violet, Color32 muted) {
    // The same switch test as in shows_scene_band but without its limits on the blend, so at 0 or
    // 1 the curve still has a scene's colour although no band is drawn.
    const bool live = patch_value(patch, ParamId::ToneEnabled) >= 0.5f && patch_value(patch, ParamId::Bypass) < 0.5f;
    return live ? ui_kit::mix_colours(accent, violet, blend) : muted;
}

void spectrum_page(toolkit::Ui& ui, const StudioView& view, const Rect& rect, StageTabState& tabs, UiActions& actions) {
    const AnalysisPalette colours = analysis_palette(ui_kit::theme_for_ui(ui));
    const PlotScale plot = spectrum_plot(rect, tabs.selected);
    paint_spectrum_grid(ui.painter(), plot, colours);

    const toolkit::Painter painter = ui.painter().with_clip_rect(plot_rect(plot));
    const PlotRamp ramp{plot_rect(plot), colours.teal, colours.blue, colours.violet};
    const SpectrumSource source = spectrum_source(view);
    paint_waterfall(ui, painter, view, source, plot, ramp, colours, tabs.selected == kOverviewTab && tabs.depth_hidden == 0);
    paint_spectra(painter, source, plot, ramp, colours);
    if (view.reference != nullptr) {
        painter.dashed_line(sample_curve_polyline(plot, view.reference->average.spectrum),
                            Stroke{1.25f, plot.contour ? colours.accent : colours.violet}, 4.0f, 4.0f);
    }
    const bool processed_present = source.processed != nullptr;
    if (tabs.selected == kContourTab) {
        // The tone panel does not run on Contour, so the strip gets a default reading. Its buttons
        // may change the selected tab, yet the contour view still completes this frame.
        plot_tab_strip(ui, view, rect, processed_present, tabs, actions, ToneReading{});
        contour_view(ui, view, plot, actions);
        return;
    }
    const Patch& patch = view.program.effective;
    // Shared by the curve and the tone panel, so what the panel draws can match the curve's state.
    const Color32 c = tone_curve_colour(patch, view.program.program.morph, colours.accent, colours.violet, colours.muted_text);
    paint_tone_curves(ui, painter, view, plot, colours, c);
    const ToneReading reading = tone_panel(ui, view, tabs, plot, c, actions);
    plot_tab_strip(ui, view, rect, processed_present, tabs, actions, reading);
}

}  // namespace veltrane
