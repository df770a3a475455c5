/*
 * Turns the patch and the meter snapshot into two response curves, fills and strokes them, then
 * lays a marker for each band on top. At each band centre contour_view works out the two heights
 * the marker needs; marker reads the pointer before it paints, so its look follows this pass's
 * hover and drag. Edits only go into the actions: the amount shown changes when a later view
 * brings a changed patch.
 */
#include "app/views/contour/contour_view.h"

#include <algorithm>
#include <string>

#include "app/text/studio_names.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/analysis_palette.h"
#include "app/views/common/edit_actions.h"
#include "app/views/common/slider_access.h"
#include "app/views/common/spectrum_fill.h"
#include "engine/analysis/live_view_state.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;
using toolkit::scale_colour;

constexpr float kFineDrag = 0.12f;
constexpr float kLabelledFrequencyWidth = 530.0f;

// contour_response_curve overwrites frequencies with the response in dB, hence the one-element
// array.
float response_at(const std::array<float, kContourBandCount>& cuts_db, uint32_t rate, float frequency) {
    float value[1] = {frequency};
    contour_response_curve(cuts_db, rate, value);
    return value[0];
}

std::array<float, kContourBandCount> live_cuts(const StudioView& view, bool live) {
    // Without a live view, or with the stage not live, the cuts are all 0 and the reduction lies
    // flat at 0 dB.
    if (!live || view.live_view == nullptr) return {};
    const MeterSnapshot& m = view.live_view->current_meters;
    return {m.contour_cut_low, m.contour_cut_mid, m.contour_cut_high};
}

struct MarkerStyle {
    Color32 range;
    Color32 reduction;
    Color32 background;
    float label_width = 0.0f;
    float font_size = 10.5f;
};

void marker(toolkit::Ui& ui, const toolkit::Painter& painter, const StudioView& view, const PlotScale& plot,
            const MarkerStyle& style, size_t band, float yr, float yc, float cut, UiActions& actions) {
    toolkit::Context& ctx = ui.ctx();
    const ParamId id = kContourBandParams[band];
    const float amount = patch_value(view.program.effective, id);
    const float x = frequency_to_x(plot, kContourCentres[band]);
    // The hit area, 38 × 36 points, moves with the range as the amount changes; the id depends on
    // the parameter, not the position, so a drag keeps hold of its marker.
    const toolkit::Response r = ui.interact(Rect{{x - 19.0f, yr - 18.0f}, {x + 19.0f, yr + 18.0f}},
                                            ui.id().child("contour").child_number(static_cast<uint64_t>(id)),
                                            toolkit::Sense::click_and_drag());
    describe_parameter_handle(ui, r, view.language, id, amount);
    // A focused marker stays active after the pointer leaves, and so keeps showing its amount.
    if (r.clicked) toolkit::request_focus(ctx, r.id);
    // The pass that starts a drag only opens the edit; values follow in later passes, so BeginEdit
    // comes before the drag's first SetValue. A double click sets the default without opening an
    // edit.
    if (r.drag_started) {
        push_edit(actions, audition::BeginEdit{});
    } else if (r.double_clicked) {
        push_set_value(actions, id, param_spec(id).default_value);
    } else if (r.dragged) {
        // 100 units of amount take 46 % of the plot's height: at 400 points high, 20 points of
        // travel change the amount by 2000 / 184 = 10.9, or by 1.3 with Shift.
        const float k = ctx.input().modifiers().shift ? kFineDrag : 1.0f;
        // Dragging down raises the amount.
        const float change = k * r.drag_delta.y * 100.0f / (0.46f * (plot.bottom - plot.top));
        push_set_value(actions, id, amount + change);
    }
    if (r.drag_stopped) push_edit(actions, audition::CommitEdit{});
    if (r.hovered) {
        ctx.output().cursor = toolkit::CursorIcon::ResizeVertical;
        toolkit::show_hover_text(ui, r, std::string(parameter_label(view.language, id)));
    }
    const bool active = r.hovered || r.dragged || toolkit::has_focus(ctx, r.id);

    painter.line_segment({x, yr}, {x, yc}, Stroke{1.0f, style.range});
    // Cuts up to 0.05 dB draw no disc. The halo grows with the cut: 3 dB gives a radius of 7.6,
    // and from about 5.8 dB on it stays at 11.
    if (cut > 0.05f) {
        painter.circle_filled({x, yc}, std::min(1.2f * cut, 7.0f) + 4.0f, scale_colour(style.reduction, 0.22f));
        painter.circle_filled({x, yc}, 3.0f, style.reduction);
    }
    painter.circle_filled({x, yr}, active ? 17.0f : 10.0f, scale_colour(style.range, active ? 0.25f : 0.11f));
    painter.add(toolkit::CircleShape{{x, yr}, active ? 7.0f : 5.5f, active ? style.range : style.background,
                                     Stroke{2.0f, style.range}});

    // The pill hangs below the marker and flips above it near the bottom: with the bottom at 440,
    // a marker at 400 has its pill at 423, one at 410 has it at 387.
    const float pill_y = yr + 33.0f > plot.bottom ? yr - 23.0f : yr + 23.0f;
    const Rect pill{{x - 0.5f * style.label_width, pill_y - 10.5f}, {x + 0.5f * style.label_width, pill_y + 10.5f}};
    painter.rect_filled(pill, toolkit::CornerRadius::same(10), scale_colour(style.background, 0.82f));
    painter.text({x, pill_y}, toolkit::Align2::center_center(),
                 contour_marker_label(view.language, band, active, amount, cut, plot.right - plot.left),
                 toolkit::FontId{style.font_size, toolkit::proportional_family()},
                 active ? style.range : style.reduction);
}

}  // namespace

std::string contour_marker_label(ui_kit::LanguageCode language, size_t band, bool active, float amount, float cut,
                                 float plot_width) {
    const ParamId id = kContourBandParams[band];
    // ParamId::Input is borrowed for its text form of a level; a cut of 3 dB is passed as -3.
    std::string text = active ? format_parameter_value(language, id, amount)
                              : format_parameter_value(language, ParamId::Input, cut > 0.049f ? -cut : 0.0f);
    // Written as a negation so that a NaN width also gives the short label.
    if (!(plot_width >= kLabelledFrequencyWidth)) return text;
    std::string label = format_parameter_value(language, ParamId::BassFrequency, kContourCentres[band]);
    label.append("   ").append(text);
    return label;
}

std::vector<Vec2> contour_curve_points(const PlotScale& plot, uint32_t rate,
                                       const std::array<float, kContourBandCount>& cuts_db) {
    std::array<float, kGridPoints> response;
    for (size_t i = 0; i < kGridPoints; ++i) response[i] = grid_frequency(i);
    // The frequencies are replaced by decibels here, so x below comes from the grid index.
    contour_response_curve(cuts_db, rate, response);
    std::vector<Vec2> points;
    points.reserve(kGridPoints);
    for (size_t i = 0; i < kGridPoints; ++i) {
        points.push_back({grid_index_to_x(plot, static_cast<float>(i)), tone_to_y(plot, response[i])});
    }
    return points;
}

toolkit::Mesh paint_band_area(const std::vector<Vec2>& points, float baseline_y, Color32 colour) {
    toolkit::Mesh mesh;
    mesh.vertices.reserve(2 * points.size());
    mesh.indices.reserve(6 * points.size());
    const Color32 faint = scale_colour(colour, 0.09f);
    for (const Vec2& p : points) {
        const uint32_t base = mesh.add_vertex({p.x, baseline_y}, faint);
        mesh.add_vertex(p, colour);
        // Each point adds two vertices, baseline then curve. The first pair has nothing to join,
        // and base - 2 would wrap around; the second, at base 2, makes the triangles 0-1-2 and
        // 2-1-3.
        if (base == 0) continue;
        mesh.add_triangle(base - 2, base - 1, base);
        mesh.add_triangle(base, base - 1, base + 1);
    }
    return mesh;
}

void contour_view(toolkit::Ui& ui, const StudioView& view, const PlotScale& plot, UiActions& actions) {
    const Rect area{{plot.left, plot.top}, {plot.right, plot.bottom}};
    // A plot without area has no axis to read edits from.
    if (!ramp_area_paintable(area)) return;
    const AnalysisPalette colours = analysis_palette(ui_kit::theme_for_ui(ui));
    const Patch& patch = view.program.effective;
    const uint32_t rate = view.device_rate;
    // Needs Contour on and Bypass off; otherwise the measured cuts are dropped and both curves are
    // drawn muted.
    const bool live = patch_value(patch, ParamId::ContourEnabled) >= 0.5f && patch_value(patch, ParamId::Bypass) < 0.5f;
    const std::array<float, kContourBandCount> range = contour_cut_depths(patch);
    const std::array<float, kContourBandCount> cuts = live_cuts(view, live);

    const float width = plot.right - plot.left;
    const float height = plot.bottom - plot.top;
    // At 720 points wide a label gets 133.2 and the larger font, which starts at a width of about
    // 622.
    const float label_width = std::clamp(0.185f * width, 73.0f, 137.0f);
    const MarkerStyle style{.range = live ? colours.violet : colours.muted_text,
                            .reduction = live ? colours.gold : colours.muted_text,
                            .background = colours.background,
                            .label_width = label_width,
                            .font_size = label_width < 115.0f ? 10.5f : 11.5f};

    const toolkit::Painter painter = ui.painter().with_clip_rect(area);
    // The axis runs from +3 to -17 dB, so 0 dB lies 3/20 down: at y = 100 for a plot from 40 to
    // 440.
    const float y0 = plot.top + 3.0f * height / 20.0f;
    std::vector<Vec2> range_points = contour_curve_points(plot, rate, range);
    std::vector<Vec2> reduction_points = contour_curve_points(plot, rate, cuts);
    painter.add(toolkit::MeshShape{paint_band_area(range_points, y0, scale_colour(style.range, 0.22f))});
    painter.add(toolkit::MeshShape{paint_band_area(reduction_points, y0, scale_colour(style.reduction, 0.53f))});
    painter.dashed_line(range_points, Stroke{1.5f, style.range}, 5.0f, 3.0f);
    for (const auto& [stroke, fade] : {std::pair{9.0f, 0.08f}, {4.0f, 0.28f}, {1.9f, 1.0f}}) {
        painter.add(solid_polyline(reduction_points, stroke, scale_colour(style.reduction, fade)));
    }

    for (size_t band = 0; band < kContourBandCount; ++band) {
        const float centre = kContourCentres[band];
        // Evaluated at the exact centre, which need not fall on a grid point, rather than read off
        // the drawn curve.
        const float yr = tone_to_y(plot, response_at(range, rate, centre));
        const float yc = tone_to_y(plot, response_at(cuts, rate, centre));
        marker(ui, painter, view, plot, style, band, yr, yc, cuts[band], actions);
    }
}

}  // namespace veltrane
