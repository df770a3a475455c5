/*
 * Draws the compressor and limiter pages from the current view and turns mouse gestures into edit
 * actions. dynamics_page lays out the optional transfer plot, the title row and the history
 * rectangle, then builds one HistoryArea that the grid, the traces and the ceiling line share, so
 * a level has the same height in all three. The patch is only read here: a drag pushes BeginEdit,
 * then values, then CommitEdit, and that order must hold within a frame too.
 */
#include "app/panes/plot/dynamics_page.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/panes/plot/axis_labels.h"
#include "app/panes/plot/io_level_axes.h"
#include "app/text/app_catalog.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/analysis_palette.h"
#include "app/views/common/edit_actions.h"
#include "app/views/common/slider_access.h"
#include "app/views/common/spectrum_fill.h"
#include "engine/analysis/live_view_state.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using toolkit::Align2;
using toolkit::Color32;
using toolkit::FontId;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;
using toolkit::scale_colour;

constexpr const char* kDynamicsMinusSign = "\u2212";
// Also the lower end of the threshold range. Negated it is the 48 dB span that level_y divides by,
// so it has to stay below zero.
constexpr float kLevelFloor = -48.0f;
constexpr float kThresholdMax = 0.0f;

FontId prop(float size) { return {size, toolkit::proportional_family()}; }
FontId mono(float size) { return {size, toolkit::monospace_family()}; }

// The history area: levels from −48 dB at the bottom to 0 dB at 76 % of its height, reductions from the
// top down to 12 dB at 52 %.
struct HistoryArea {
    Rect q;
    size_t count;
    // Width of one column: the plot width divided by count, so that count columns fill the
    // rectangle exactly.
    float step;

    // Levels outside −48 to 0 dB rest on the nearest end. In an area 200 points high, −12 dB gives
    // 36 / 48 = 0.75 and lies 0.75 × 0.76 × 200 = 114 points above the bottom.
    float level_y(float db) const { return q.max.y - 0.76f * q.height() * std::clamp((db - kLevelFloor) / -kLevelFloor, 0.0f, 1.0f); }
    // Grows downwards, against the levels: at 200 points high, 6 dB lies 52 points below the top,
    // and 12 dB or more stops at 104.
    float reduction_y(float g) const { return q.min.y + 0.52f * q.height() * std::clamp(g / 12.0f, 0.0f, 1.0f); }
    // Index 0 is the newest point. The half step puts each point in the middle of its column, so
    // the first and last columns end on the plot's edges.
    float point_x(size_t i) const { return q.max.x - (static_cast<float>(i) + 0.5f) * step; }
};

// Works from right to left because a text's width is known only once it is drawn: the returned
// rectangle places the line sample and then the right edge of the next entry.
void paint_legend(const toolkit::Painter& painter, const AnalysisPalette& colours, ui_kit::LanguageCode language,
                  float right, float y) {
    struct Entry {
        std::string_view key;
        Color32 swatch;
    };
    float x = right;
    for (const Entry& entry : {Entry{"Processed", colours.blue}, Entry{"Original", colours.secondary_text}}) {
        const Rect text = painter.text({x, y}, Align2::right_center(), app_text(language, entry.key), prop(11.5f),
                                       colours.secondary_text);
        const float t = text.min.x;
        painter.line_segment({t - 20.0f, y}, {t - 8.0f, y}, Stroke{2.0f, entry.swatch});
        x = t - 38.0f;
    }
}

void paint_history_grid(const toolkit::Painter& painter, const HistoryArea& area, const AnalysisPalette& colours,
                        ui_kit::LanguageCode language) {
    const Rect& q = area.q;
    // Must match history_point_count: a grid interval is 100 trace points, labelled as one second,
    // so 300 points need 3 intervals and 600 need 6. The last line then falls on the left edge.
    const int lines = area.count == 300 ? 3 : 6;
    for (int k = 0; k <= lines; ++k) {
        const float x = q.max.x - static_cast<float>(k) * 100.0f * area.step;
        painter.line_segment({x, q.min.y}, {x, q.max.y}, Stroke{1.0f, scale_colour(colours.grid, 0.54f)});
        // The right edge is the newest moment; it gets a line but no time label.
        if (k == 0) continue;
        painter.text({x, q.max.y + 13.0f}, Align2::center_center(), history_time_label(language, k), mono(10.0f),
                     colours.muted_text);
    }
    for (int level : {0, -12, -24, -36}) {
        const float y = area.level_y(static_cast<float>(level));
        painter.line_segment({q.min.x, y}, {q.max.x, y}, Stroke{1.0f, scale_colour(colours.grid, 0.65f)});
        painter.text({q.min.x - 6.0f, y}, Align2::right_center(), format_signed_integer(level), mono(10.0f),
                     colours.muted_text);
    }
}

// The newest points first: reduction bars, then the original peaks, the processed fill and the reduction.
void paint_traces(const toolkit::Painter& painter, const HistoryArea& area, const std::vector<TracePoint>& history,
                  bool limiter, const AnalysisPalette& colours, Color32 title_colour) {
    // Bars are slightly wider than a column and would otherwise reach past the plot's edge.
    const toolkit::Painter clipped = painter.with_clip_rect(area.q);
    // With fewer points than columns the left part of the plot stays empty.
    const size_t shown = std::min(area.count, history.size());
    std::vector<Vec2> original, processed, reduction;
    original.reserve(shown);
    processed.reserve(shown);
    reduction.reserve(shown);
    for (size_t i = 0; i < shown; ++i) {
        // The newest point is at the end of the history, so the index runs backwards. It stays in
        // range because shown is at most the size; an empty history skips the loop.
        const TracePoint& point = history[history.size() - 1 - i];
        const float x = area.point_x(i);
        const float g = limiter ? point.limiter_reduction : point.compressor_reduction;
        const float yg = area.reduction_y(g);
        const float yp = area.level_y(point.processed_peak);
        if (g > 0.02f) {
            // The extra 0.15 lets neighbouring bars overlap, which covers hairline gaps between
            // columns.
            clipped.line_segment({x, area.q.min.y}, {x, yg}, Stroke{area.step + 0.15f, scale_colour(title_colour, 0.29f)});
            // A fainter bar goes on down to the processed peak; max gives it zero length when the
            // peak lies above the reduction. Its strength follows g / 9, so 0.9 dB gives 0.1, and
            // stays at 0.22 from 1.98 dB on.
            clipped.line_segment({x, yg}, {x, std::max(yg, yp)},
                                 Stroke{area.step, scale_colour(title_colour, std::min(g / 9.0f, 0.22f))});
        }
        original.push_back({x, area.level_y(point.dry_peak)});
        processed.push_back({x, yp});
        reduction.push_back({x, yg});
    }
    // A line needs two points; a single point has at most its bars.
    if (shown < 2) return;
    clipped.add(solid_polyline(std::move(original), 1.2f, scale_colour(colours.secondary_text, 0.75f)));
    paint_spectrum_fill(PlotRamp{area.q, colours.violet, colours.blue, colours.teal}, clipped, processed, 0.9f);
    // Added last so that the reduction line lies over the original peaks and the processed fill.
    clipped.add(solid_polyline(std::move(reduction), 2.0f, title_colour));
}

// The ceiling line on the Limit page: dragged (Shift for fine steps), reset by a double click.
void ceiling_handle(toolkit::Ui& ui, const StudioView& view, const HistoryArea& area, const AnalysisPalette& colours,
                    UiActions& actions) {
    const Patch& patch = view.program.effective;
    const float c = patch_value(patch, ParamId::Ceiling);
    // The switch is stored as a float, on from 0.5. When it is off the line only changes colour
    // and can still be dragged.
    const Color32 colour = patch_value(patch, ParamId::LimiterEnabled) >= 0.5f ? colours.accent : colours.muted_text;
    const float y = area.level_y(c);
    const Rect& q = area.q;
    // The line is too thin to grab, so a strip 22 points high around it takes the pointer.
    const toolkit::Response r =
        ui.interact(Rect{{q.min.x, y - 11.0f}, {q.max.x, y + 11.0f}}, ui.id().child("ceiling"), toolkit::Sense::click_and_drag());
    ceiling_accessibility(ui, r, view.language, c);
    if (r.drag_started) push_edit(actions, audition::BeginEdit{});
    if (r.dragged) {
        const float k = ui.ctx().input().modifiers().shift ? 0.1f : 1.0f;
        // Inverts the slope of level_y and adds the movement to the current ceiling, so grabbing
        // the line off its centre causes no jump. At 200 points high a point is 48 / 152, about
        // 0.32 dB: 10 points down lowers the ceiling by 3.2 dB, with Shift by 0.32 dB.
        push_set_value(actions, ParamId::Ceiling, c + k * r.drag_delta.y * -kLevelFloor / (-0.76f * q.height()));
    } else if (r.double_clicked) {
        push_set_value(actions, ParamId::Ceiling, -1.0f);
    }
    if (r.drag_stopped) push_edit(actions, audition::CommitEdit{});
    if (r.hovered) {
        toolkit::show_hover_text(ui, r, app_text(view.language, "Drag to move the ceiling"));
        ui.ctx().output().cursor = toolkit::CursorIcon::ResizeVertical;
    }
    const toolkit::Painter& painter = ui.painter();
    // Uses the ceiling read at the start, so a drag shows once the view brings the new value.
    painter.line_segment({q.min.x, y}, {q.max.x, y}, Stroke{r.hovered ? 2.0f : 1.0f, colour});
    painter.circle_filled({q.max.x - 8.0f, y}, 4.0f, colour);
    painter.text({q.max.x - 8.0f, y - 12.0f}, Align2::right_center(),
                 app_text(view.language, "Ceiling") + "    " + format_parameter_value(view.language, ParamId::Ceiling, c),
                 prop(11.5f), colour);
}

// The transfer plot at the left of the Dynamics page; its threshold edits leave as actions.
void threshold_plot(toolkit::Ui& ui, const StudioView& view, const Rect& area, const MeterSnapshot& meters,
                    const AnalysisPalette& colours, UiActions& actions) {
    const Patch& patch = view.program.effective;
    // A local copy that the plot changes through args; the patch itself gets the new value only by
    // way of the action pushed below.
    float threshold = patch_value(patch, ParamId::Threshold);
    const float h = area.height();
    toolkit::Ui child = ui.child(area, toolkit::Layout::top_down(), "threshold");
    const std::string label = app_text(view.language, "Threshold");
    // The output marker is the detector level minus the measured reduction, not a point read from
    // the curve: −10 dB with 4 dB of reduction sits at −14 dB.
    IoLevelAxesArgs args{.label = label,
                         .transfer = dynamics_transfer_sampler(patch),
                         .input_level = meters.compressor_detector,
                         .output_level = meters.compressor_detector - meters.compressor_reduction,
                         .value_text = format_parameter_value(view.language, ParamId::Threshold, threshold),
                         .threshold = threshold,
                         .min = kLevelFloor,
                         .max = kThresholdMax,
                         .exclusive_range = false,
                         .size = std::nullopt};
    // Without a finite height, size stays empty and the plot falls back to its default height and
    // framed look.
    if (std::isfinite(h)) args.size = IoLevelSize{std::max(h, 90.0f), colours.teal};
    // This call may write threshold, so the slider description and the pushed value below must
    // come after it.
    const toolkit::Response r = io_level_axes(child, args);
    io_level_accessibility(child, r, label, threshold);
    if (r.drag_started) push_edit(actions, audition::BeginEdit{});
    if (r.changed) push_set_value(actions, ParamId::Threshold, threshold);
    if (r.drag_stopped) push_edit(actions, audition::CommitEdit{});
}

}  // namespace

std::string gain_reduction_title(ui_kit::LanguageCode language, float reduction_db) {
    // Below 0.05 one decimal would round to zero, and this branch keeps a minus sign from standing
    // before 0.0.
    const std::string value = reduction_db < 0.05f ? format_decimal(language, 0.0f, 1)
                                                   : kDynamicsMinusSign + format_decimal(language, std::abs(reduction_db), 1);
    return app_text(language, "Gain reduction") + "    " + value + " " + app_text(language, "dB");
}

// Keeps columns from getting too thin: at 380 points wide, 600 columns are about 0.63 points each,
// while just below that 300 columns are about 1.27.
size_t history_point_count(float width) { return width < 380.0f ? 300 : 600; }

std::string history_time_label(ui_kit::LanguageCode language, int k) {
    return kDynamicsMinusSign + std::to_string(k) + " " + app_text(language, "s");
}

void ceiling_accessibility(toolkit::Ui& ui, const toolkit::Response& response, ui_kit::LanguageCode language,
                           float ceiling) {
    describe_slider(ui, response, app_text(language, "Ceiling"), format_parameter_value(language, ParamId::Ceiling, ceiling));
}

void dynamics_page(toolkit::Ui& ui, const StudioView& view, const Rect& rect, uint8_t tab, UiActions& actions) {
    const AnalysisPalette colours = analysis_palette(ui_kit::theme_for_ui(ui));
    const bool limiter = tab == kLimitTab;
    const MeterSnapshot meters = view.live_view ? view.live_view->current_meters : MeterSnapshot{};
    const Rect inset{rect.min + Vec2{18.0f, 14.0f}, rect.max - Vec2{18.0f, 14.0f}};
    float area_left = inset.min.x;
    if (!limiter) {
        // Takes the smaller of the width and height shares, then the limits: an inset of 800 × 300
        // gives min(272, 336) = 272.
        const float w = std::clamp(std::min(0.34f * inset.width(), 1.12f * inset.height()), 142.0f, 348.0f);
        threshold_plot(ui, view, Rect{inset.min, {inset.min.x + w, inset.max.y}}, meters, colours, actions);
        const float separator = inset.min.x + w + 10.0f;
        ui.painter().line_segment({separator, inset.min.y}, {separator, inset.max.y}, Stroke{1.0f, colours.grid});
        area_left = inset.min.x + w + 24.0f;
    }
    const toolkit::Painter& painter = ui.painter();
    const Color32 title_colour = limiter ? colours.gold : colours.teal;
    const float reduction = limiter ? meters.limiter_reduction : meters.compressor_reduction;
    const float title_y = inset.min.y + 10.0f;
    painter.text({area_left, title_y}, Align2::left_center(), gain_reduction_title(view.language, reduction), prop(13.0f),
                 title_colour);
    if (inset.max.x - area_left > 450.0f) paint_legend(painter, colours, view.language, inset.max.x, title_y);

    // Labels are painted outside q, so the margins leave room for the levels on the left, the
    // title row above and the times below.
    const Rect q{{area_left + 27.0f, inset.min.y + 31.0f}, {inset.max.x - 4.0f, inset.max.y - 20.0f}};
    // Has to come before the step is computed: it ensures that the step and the height the ceiling
    // drag divides by are positive.
    if (!(q.width() > 0.0f && q.height() > 0.0f)) return;
    const size_t count = history_point_count(q.width());
    const HistoryArea area{q, count, q.width() / static_cast<float>(count)};
    paint_history_grid(painter, area, colours, view.language);
    // Static, so the reference passed below stays valid; without a live view the grid then shows
    // with no traces.
    static const std::vector<TracePoint> kNoHistory;
    paint_traces(painter, area, view.live_view ? view.live_view->trace_history : kNoHistory, limiter, colours,
                 title_colour);
    if (limiter) ceiling_handle(ui, view, area, colours, actions);
}

}  // namespace veltrane
