/*
 * Lays out and paints a vertical list of steps, handling each label twice. show_progress_steps
 * first lays the labels out to learn their heights, reserves the area, and has progress_step_rows
 * turn the heights into rectangles. It then paints from back to front: the fill of active rows,
 * the connectors, and last each marker with its label. Markers, connectors and labels all take
 * their places from those rectangles, so a change to the rows moves them together.
 */
#include "ui_kit/dialogs/progress_steps.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::Painter;
using toolkit::Rect;
using toolkit::Vec2;

constexpr float kMarkerInset = 16.0f;
constexpr float kLabelInset = 36.0f;
constexpr float kMarkerRadius = 8.5f;
constexpr float kRowGap = 4.0f;
// One point more than kMarkerRadius, so a connector stops just short of the discs it joins.
constexpr float kConnectorReach = 9.5f;

// The column ends 10 points before the row's right edge: a width of 400 gives 354, while a width
// of 100 counts as 200 and gives 154.
float label_column_width(float width) { return std::max(std::max(width, 200.0f) - kLabelInset - 10.0f, 80.0f); }

std::shared_ptr<const toolkit::Galley> lay_out_label(const Painter& painter, std::string_view text, float size,
                                                     Color32 colour, float wrap) {
    return painter.layout(toolkit::LayoutJob::simple(std::string(text), {size, toolkit::proportional_family()},
                                                     colour, wrap));
}

// The step above a connector decides its colour, so the line below a done step is tinted even
// while the next step is pending.
Color32 connector_colour(const KitTheme& theme, StepState upper) {
    switch (upper) {
        case StepState::Done: return toolkit::scale_colour(theme.success, 0.55f);
        case StepState::Failed: return toolkit::scale_colour(theme.danger, 0.45f);
        default: return theme.border;
    }
}

// `number` counts from 0 and is shown plus one, for a pending step only. Without a `pulse_phase`
// an active marker gets no ring.
void paint_marker(const Painter& painter, const KitTheme& theme, Vec2 centre, StepState state, size_t number,
                  std::optional<float> pulse_phase) {
    const bool dark = theme.dark;
    switch (state) {
        case StepState::Pending:
            painter.add(toolkit::CircleShape{centre, kMarkerRadius, theme.background, {1.0f, theme.border}});
            paint_text(painter, centre, toolkit::Align2::center_center(), std::to_string(number + 1),
                       {9.5f, toolkit::proportional_family()}, theme.text_muted);
            return;
        case StepState::Active: {
            if (pulse_phase) {
                const PulseRing ring = step_pulse_ring(*pulse_phase, dark);
                const Color32 s = theme.accent_strong;
                // The ring's alpha replaces that of the accent colour. Its radius is at least
                // 10.1, so the 8.5-point disc painted next leaves it visible.
                painter.circle_stroke(centre, ring.radius, {1.2f, Color32::from_unmultiplied(s.r, s.g, s.b, ring.alpha)});
            }
            const Color32 disc = mix_colours(theme.surface, theme.accent, dark ? 0.26f : 0.16f);
            painter.add(toolkit::CircleShape{centre, kMarkerRadius, disc, {1.2f, theme.accent_strong}});
            painter.circle_filled(centre, 3.4f, theme.accent_strong);
            return;
        }
        case StepState::Done: {
            const Color32 disc = mix_colours(theme.surface, theme.success, dark ? 0.22f : 0.15f);
            painter.add(toolkit::CircleShape{centre, kMarkerRadius, disc, {1.0f, toolkit::scale_colour(theme.success, 0.65f)}});
            paint_icon(IconId::Check, painter, Rect::from_min_size(centre - Vec2{5.0f, 5.0f}, {10.0f, 10.0f}),
                       theme.success);
            return;
        }
        case StepState::Failed: {
            const Color32 disc = mix_colours(theme.surface, theme.danger, dark ? 0.24f : 0.14f);
            painter.add(toolkit::CircleShape{centre, kMarkerRadius, disc, {1.1f, theme.danger}});
            paint_text(painter, centre, toolkit::Align2::center_center(), "!", {11.0f, toolkit::proportional_family()},
                       theme.danger);
            return;
        }
    }
}

struct LabelLook {
    float size;
    Color32 colour;
};

LabelLook label_look(const KitTheme& theme, StepState state) {
    switch (state) {
        case StepState::Active: return {12.2f, theme.text};
        case StepState::Done: return {12.0f, mix_colours(theme.text, theme.text_muted, 0.42f)};
        case StepState::Failed: return {12.2f, theme.danger};
        default: return {12.0f, toolkit::scale_colour(theme.text_muted, 0.86f)};
    }
}

}  // namespace

std::vector<Rect> progress_step_rows(float left, float top, float width, std::span<const float> label_heights) {
    const float row_width = std::max(width, 200.0f);
    std::vector<Rect> rows;
    rows.reserve(label_heights.size());
    float y = top;
    for (const float height : label_heights) {
        rows.push_back(Rect::from_min_size({left, y}, {row_width, height}));
        // With top 10 and heights 14 and 28 the rows span 10 to 24 and 28 to 56; the gap after the
        // last row is in no rectangle.
        y += height + kRowGap;
    }
    return rows;
}

PulseRing step_pulse_ring(float phase, bool dark) {
    // `a` rises from 0 to 1 at phase 0.5 and is back at 0 by phase 1, so a wrapping phase shows no
    // jump. In dark themes phase 0 gives radius 10.1 and alpha 105, phase 0.5 gives 12.9 and 37
    // (36.75 rounded).
    const float a = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * phase);
    const float base = dark ? 105.0f : 80.0f;
    return {10.1f + 2.8f * a, static_cast<uint8_t>(std::lround(base * (1.0f - 0.65f * a)))};
}

void show_progress_steps(toolkit::Ui& region, const KitTheme& theme, std::span<const ProgressStep> steps,
                         float pulse_phase) {
    region.add_space(12.0f);
    const float available = region.available_size().x;
    const Rect divider = region.allocate_exact_size({std::max(available, 1.0f), 1.0f}, toolkit::Sense::hover()).rect;
    region.painter().rect_filled(divider, {}, theme.border);
    region.add_space(12.0f);

    const Painter painter = region.painter();
    const float wrap = label_column_width(available);
    std::vector<float> heights;
    heights.reserve(steps.size());
    for (const ProgressStep& step : steps) {
        // Measured at 12 points whatever the state, so a step that changes state keeps its row
        // height and the rows below stay put.
        heights.push_back(lay_out_label(painter, step.label, 12.0f, theme.text, wrap)->size().y);
    }
    float list_height = 0.0f;
    for (const float h : heights) list_height += h;
    list_height += kRowGap * static_cast<float>(steps.size() - 1);
    const float width = std::max(available, 200.0f);
    const Rect area = region.allocate_exact_size({width, list_height}, toolkit::Sense::hover()).rect;
    // Comes after the allocation, so that an unseen list takes up the same room as a visible one.
    if (!region.is_visible()) return;

    const std::vector<Rect> rows = progress_step_rows(area.min.x, area.min.y, width, heights);
    const auto centre_of = [&](size_t i) {
        return Vec2{rows[i].min.x + kMarkerInset, (rows[i].min.y + rows[i].max.y) * 0.5f};
    };
    // A pass of its own before the connectors: a connector reaches into the rows of both its
    // steps, and a later fill would cover its end.
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].state == StepState::Active) {
            const Color32 fill = theme.dark ? mix_colours(theme.surface, theme.hover_fill, 0.45f) : theme.surface;
            painter.rect_filled(rows[i], toolkit::CornerRadius::same(7), fill);
        }
    }
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        const float from = centre_of(i).y + kConnectorReach;
        const float to = centre_of(i + 1).y - kConnectorReach;
        // Low rows leave no room for a line: two rows 14 high have centres 18 apart, less than the
        // 19 points kept free at both ends. Rows 20 high leave a line of 5.
        if (to <= from) continue;
        const float x = centre_of(i).x;
        painter.line_segment({x, from}, {x, to}, {1.2f, connector_colour(theme, steps[i].state)});
    }
    // No phase at all rather than phase 0, which would still draw a ring at its smallest radius.
    const std::optional<float> pulse = theme.reduce_motion ? std::nullopt : std::optional<float>(pulse_phase);
    for (size_t i = 0; i < steps.size(); ++i) {
        paint_marker(painter, theme, centre_of(i), steps[i].state, i, pulse);
        const LabelLook look = label_look(theme, steps[i].state);
        const auto label = lay_out_label(painter, steps[i].label, look.size, look.colour, wrap);
        // Centred by the label's own height, because active and failed labels are laid out at 12.2
        // points and may differ from the height measured at 12.
        const float y = (rows[i].min.y + rows[i].max.y - label->size().y) * 0.5f;
        painter.galley({rows[i].min.x + kLabelInset, y}, label);
    }
}

}  // namespace veltrane::ui_kit
