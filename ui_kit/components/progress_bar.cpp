/*
 * Draws a progress bar: an optional row with a caption and a value, and below it a track with a
 * gradient fill that glides up to the reported fraction or, when the progress is unknown, a band
 * that sweeps to and fro. `progress_bar_body` lays out the parts and describes the bar for
 * accessibility, then `paint_progress_fill` turns the state into gradient stops and
 * `push_gradient_band` turns those into a mesh. The last target and the animations are kept in
 * context memory under children of the bar's id, so that id must stay the same from frame to
 * frame.
 */
#include "ui_kit/components/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/animation/cycle.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/i18n/number_texts.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

constexpr float kRowSpacing = 5.0f;
constexpr float kCaptionRowHeight = 16.0f;
constexpr float kValueTextSize = 11.5f;
constexpr float kCaptionTextSize = 12.0f;
constexpr float kValueGap = 8.0f;
constexpr float kMinCaptionRoom = 12.0f;
constexpr float kBrightEdge = 10.0f;  // points of the fill's leading edge that brighten

// The percentage for accessibility. It ignores show_percent and value_text, so a bar that shows no
// number still reports one unless it is indeterminate.
std::optional<uint32_t> shown_percent(const ProgressBarSpec& spec) {
    if (spec.indeterminate) return std::nullopt;
    return progress_percent(spec.fraction);
}

void paint_caption_row(const toolkit::Painter& painter, const toolkit::Rect& row, const std::optional<std::string>& caption,
                       const std::optional<std::string>& value, const ProgressBarColours& colours) {
    const float middle = toolkit::rect_center(row).y;
    float room = row.width();
    if (value) {
        // The value is placed first because its measured width decides the caption's room: in a
        // 200-point row a 30-point value leaves 200 − 30 − 8 = 162. The caption is shortened to
        // fit, or left out below 12 points.
        const toolkit::Rect placed = paint_text(painter, {row.max.x, middle}, toolkit::Align2::right_center(), *value,
                                                {kValueTextSize, toolkit::monospace_family()}, colours.value);
        room -= placed.width() + kValueGap;
    }
    if (caption && room >= kMinCaptionRoom) {
        const auto fitted = layout_text_elided(painter, *caption, {kCaptionTextSize, toolkit::proportional_family()}, room);
        painter.galley({row.min.x, middle - fitted->size().y * 0.5f}, fitted, colours.caption);
    }
}

}  // namespace

float progress_fraction(float fraction) {
    if (!(fraction > 0.0f)) return 0.0f;  // below 0 or not a number
    return std::min(fraction, 1.0f);
}

uint32_t progress_percent(float fraction) {
    const float f = progress_fraction(fraction);
    if (f >= 1.0f) return 100;
    // Only a full bar reads 100: 0.996 rounds to 100 and is held at 99, so unfinished work never
    // looks complete.
    return std::min(static_cast<uint32_t>(std::lround(f * 100.0f)), 99u);
}

std::optional<std::string> progress_value_text(const ProgressBarSpec& spec, LanguageCode language) {
    // A given text wins over everything else, even for an indeterminate bar and even when it is
    // empty.
    if (spec.value_text) return spec.value_text;
    if (spec.indeterminate || !spec.show_percent) return std::nullopt;
    return format_integer_localized(language_or_english(language), progress_percent(spec.fraction));
}

std::vector<GradientStop> indeterminate_stops(float k, toolkit::Color32 track, toolkit::Color32 fill,
                                              toolkit::Color32 highlight) {
    // The band is widest in the middle of its travel and narrowest at the ends.
    const float half = (1.0f - std::fabs(2.0f * k - 1.0f)) * 0.09f + 0.1f;
    // Keeps the whole band on the track for k from 0 to 1: k = 0 covers 0 to 0.2, k = 0.5 covers
    // 0.31 to 0.69 and k = 1 covers 0.8 to 1.
    const float centre = half + k * (1.0f - 2.0f * half);
    return {{centre - half, track},
            {centre - 0.4f * half, fill},
            {centre, highlight},
            {centre + 0.4f * half, fill},
            {centre + half, track}};
}

std::vector<GradientStop> determinate_stops(float v, float width, toolkit::Color32 track, toolkit::Color32 fill,
                                            toolkit::Color32 highlight) {
    // No stops means no fill, also for a value that is not a number. The width must be above 0
    // because it divides below; `paint_progress_fill` returns early for an empty rectangle.
    if (!(v > 0.0f)) return {};
    // The fill darkens slightly toward its start and brightens over its last 10 points (or its last 35 %
    // when it is shorter).
    return {{0.0f, lerp_colour(fill, track, 0.24f)}, {std::max(v - kBrightEdge / width, 0.65f * v), fill}, {v, highlight}};
}

// Adds a top and a bottom vertex for each stop and joins each pair to the one before, so five
// stops give ten vertices and eight triangles. The stops must be in ascending order, and the
// indices rely on vertices being numbered consecutively.
void push_gradient_band(toolkit::Mesh& mesh, const toolkit::Rect& rect, const std::vector<GradientStop>& stops) {
    for (size_t i = 0; i < stops.size(); ++i) {
        const float x = rect.min.x + std::clamp(stops[i].position, 0.0f, 1.0f) * rect.width();
        const uint32_t top = mesh.add_vertex({x, rect.min.y}, stops[i].colour);
        const uint32_t bottom = mesh.add_vertex({x, rect.max.y}, stops[i].colour);
        if (i > 0) {
            mesh.add_triangle(top - 2, bottom - 2, top);
            mesh.add_triangle(top, bottom - 2, bottom);
        }
    }
}

void paint_progress_fill(const ProgressBarSpec& spec, const toolkit::Ui& region, const toolkit::Rect& rect,
                         toolkit::WidgetId id, const KitTheme& theme, toolkit::Color32 fill) {
    // Written as a negated test so that an edge that is not a number is rejected too.
    if (!(rect.min.x < rect.max.x && rect.min.y < rect.max.y)) return;
    toolkit::Context& ctx = region.ctx();
    const toolkit::Painter painter = region.painter();
    const toolkit::Color32 track = mix_colours(theme.surface, theme.border, 0.72f);
    painter.rect_filled(rect, {}, track);

    // An indeterminate bar stores 0 as its target, so when it first reports 0.4 that counts as an
    // increase and the fill glides up from the start.
    const float target = spec.indeterminate ? 0.0f : progress_fraction(spec.fraction);
    toolkit::Memory& memory = ctx.memory();
    const toolkit::WidgetId last_target_id = id.child("last-target");
    const float previous = memory.read<float>(last_target_id).value_or(target);
    // Stored only after the old target was read; the other way round, a step back could never be
    // noticed.
    memory.write(last_target_id, target);
    // A task that went back, finished or cannot report is shown at once; increases glide.
    const bool snap = target < previous || target >= 1.0f || spec.indeterminate || !region.is_enabled() ||
                      theme.reduce_motion;
    const float value = animate(ctx, id.child("fill"), target, kProgressDuration, Easing::EaseOutCubic, snap, false).value;

    const toolkit::Color32 highlight = lerp_colour(fill, theme.dark ? toolkit::Color32::from_rgb(255, 255, 255) : theme.text, 0.3f);
    std::vector<GradientStop> stops;
    if (spec.indeterminate) {
        const bool active = region.is_enabled() && !theme.reduce_motion;
        const float phase = cycle_phase(ctx, id.child("busy"), kIndeterminatePeriod, theme.reduce_motion, active);
        // The cosine takes the band there and back in one period, slowing at both ends: phase 0
        // gives 0, 0.25 gives 0.5, 0.5 gives 1. An inactive bar rests in the middle.
        const float k = active ? 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * phase) : 0.5f;
        stops = indeterminate_stops(k, track, fill, highlight);
    } else {
        // The upper bound keeps the fill from showing more than the reported progress, whatever
        // the animation returns.
        stops = determinate_stops(std::clamp(value, 0.0f, target), rect.width(), track, fill, highlight);
    }
    if (stops.empty()) return;
    toolkit::Mesh mesh;
    push_gradient_band(mesh, rect, stops);
    painter.add(toolkit::MeshShape{std::move(mesh)});
}

toolkit::Response progress_bar_body(toolkit::Ui& region, const ProgressBarSpec& spec, const ProgressBarColours& colours,
                                    toolkit::WidgetId id, const KitTheme& theme) {
    const std::optional<std::string> value = progress_value_text(spec, active_language(region.ctx()));
    auto [used, response] = region.with_layout(toolkit::Layout::top_down(), [&](toolkit::Ui& column) {
        column.set_item_spacing({column.item_spacing().x, kRowSpacing});
        const float width = std::max(column.available_size().x, 0.0f);
        // The row is reserved even when its texts are empty, so the bar does not jump once a text
        // arrives. Without either text there is no row and no spacing.
        if (value || spec.caption) {
            const toolkit::Rect row = column.allocate_space({width, kCaptionRowHeight});
            const bool has_text = (value && !value->empty()) || (spec.caption && !spec.caption->empty());
            if (column.is_visible() && has_text) {
                paint_caption_row(column.painter().with_clip_rect(row), row, spec.caption, value, colours);
            }
        }
        toolkit::Response bar = column.allocate_exact_size({width, spec.height}, toolkit::Sense::hover());
        toolkit::AccessNode node;
        node.id = bar.id;
        node.role = toolkit::AccessRole::ProgressIndicator;
        node.label = spec.accessible_label.value_or(spec.caption.value_or(""));
        node.enabled = true;
        if (const auto percent = shown_percent(spec)) node.value = std::to_string(*percent);
        column.ctx().describe(std::move(node));
        // Only painting depends on visibility; the node above is described either way. While the
        // bar is out of view, its last target is not updated.
        if (column.is_visible()) paint_progress_fill(spec, column, bar.rect, id, theme, colours.fill);
        return bar;
    });
    (void)used;
    return response;
}

}  // namespace veltrane::ui_kit
