/*
 * Draws a row of exclusive choices in one track and handles their clicks and keys. Each frame
 * `show_segmented_control` measures the labels, allocates the track, applies at most one key
 * press, then walks the segments from left to right, where each is hit-tested, may take the
 * selection, is described for accessibility and is painted. The selected index is the caller's and
 * is edited in place, so a key takes effect before the first segment is drawn, while a click takes
 * effect when the walk reaches its segment. The ids from `segment_id` link the steps: focus,
 * interaction and the raise transition of a segment hang on the same id.
 */
#include "ui_kit/components/segmented_control.h"

#include <algorithm>
#include <vector>

#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/interaction.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/components/field_frame.h"
#include "ui_kit/controls/control_colours.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/painters/surface_painters.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane::ui_kit {

using toolkit::Context;
using toolkit::Key;
using toolkit::Rect;
using toolkit::Response;
using toolkit::Ui;
using toolkit::WidgetId;

namespace {

// Points between the track's edge and the segments on each side. The natural width adds it twice
// and the inner rectangle takes it off again, so at natural width the segments get exactly the
// widths measured for them.
constexpr float kTrackInset = 2.0f;
constexpr float kDisabledSegmentOpacity = 0.45f;

bool has_icon(IconId icon) { return static_cast<uint8_t>(icon) != kNoIcon; }

toolkit::FontId label_font(float text_size) { return {text_size, toolkit::proportional_family()}; }

// Left and Right wrap among the enabled segments, Home and End jump; the first key of that order pressed
// without modifiers in this frame is taken out of the input and wins. Returns the new index, if any.
std::optional<size_t> keyboard_selection(Ui& region, WidgetId control_id, std::span<const Segment> segments) {
    Context& ctx = region.ctx();
    // A consumed key is gone from the input, so a pass that merely measures or will be discarded
    // must not take one, and neither may a disabled region.
    if (!region.is_enabled() || region.is_sizing_pass() || ctx.will_discard()) return std::nullopt;
    // Holds segment indices, while `position` counts within this list. With segments 0, 1, 2 and 1
    // disabled the list is {0, 2}; focus on segment 2 gives position 1, and ArrowRight steps to
    // position 0, which is segment 0.
    std::vector<size_t> enabled;
    std::optional<size_t> position;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (!segments[i].enabled) continue;
        if (toolkit::has_focus(ctx, segment_id(control_id, i))) position = enabled.size();
        enabled.push_back(i);
    }
    // Without focus on one of the enabled segments the keys stay in the input for other controls.
    if (!position) return std::nullopt;
    for (const Key key : {Key::ArrowRight, Key::ArrowLeft, Key::Home, Key::End}) {
        if (ctx.input().consume_key(toolkit::Modifiers::none(), key) == 0) continue;
        const size_t chosen = enabled[step_enabled_position(*position, enabled.size(), key)];
        // Stepping starts from the focused segment, not the selected one, so focus has to follow
        // the choice or the next arrow press would start from the old place.
        toolkit::request_focus(ctx, segment_id(control_id, chosen));
        return chosen;
    }
    return std::nullopt;
}

Response interact_segment(Ui& region, WidgetId id, const Rect& rect, const Segment& segment) {
    if (segment.enabled) return region.interact(rect, id, toolkit::Sense::clicks());
    // A disabled segment answers nothing, whatever the region allows.
    return toolkit::interact(region.ctx(), {id, rect, region.clip_rect(), region.layer(), toolkit::Sense::hover(), false});
}

// Exposes the segment as a radio button, since choosing one drops the others. It counts as enabled
// only when both the region and the segment are.
void describe_segment(Ui& region, WidgetId id, const Segment& segment, bool selected) {
    toolkit::AccessNode node;
    node.id = id;
    node.role = toolkit::AccessRole::RadioButton;
    node.label = segment.label;
    node.enabled = region.is_enabled() && segment.enabled;
    node.selected = selected;
    region.ctx().describe(std::move(node));
}

}  // namespace

SegmentedMetrics segmented_metrics(ControlSize size, const KitTheme& theme) {
    // Auto is resolved before the switch, so the default branch is the one Medium takes.
    if (size == ControlSize::Auto) size = theme.comfortable ? ControlSize::Medium : ControlSize::Small;
    switch (size) {
        case ControlSize::Small: return {24.0f, 12.0f};
        case ControlSize::Large: return {34.0f, 12.5f};
        default: return {28.0f, 12.5f};
    }
}

size_t step_enabled_position(size_t position, size_t count, Key key) {
    // Guards the modulo below against zero and End against wrapping to a huge unsigned value.
    if (count == 0) return position;
    switch (key) {
        case Key::ArrowRight: return (position + 1) % count;
        // Adding `count` first keeps the unsigned subtraction from wrapping: position 0 of 3 gives
        // (0 + 3 - 1) % 3 = 2.
        case Key::ArrowLeft: return (position + count - 1) % count;
        case Key::Home: return 0;
        case Key::End: return count - 1;
        default: return position;
    }
}

// The index is the place in the full list, not among the enabled ones, so disabling a segment
// leaves the focus and transition of its neighbours attached to the right ids.
WidgetId segment_id(WidgetId control_id, size_t index) {
    return control_id.child("segments").child_indexed("seg", index);
}

Response show_segmented_control(Ui& region, const SegmentedControlOptions& options, size_t& selected,
                                std::span<const Segment> segments) {
    Context& ctx = region.ctx();
    const KitTheme theme = theme_for_ui(region);
    const SegmentedMetrics metrics = segmented_metrics(options.size, theme);
    // Two controls in the same region need different `id_source` values, or their segments would
    // share focus and transitions.
    const WidgetId control_id = region.id().child_number(options.id_source);
    const toolkit::Painter painter = region.painter();

    // A segment's natural width is its label plus 24, or plus 38 with an icon. Labels of 36 and 16
    // without icons give 60 and 40, and with both insets a natural control width of 104.
    std::vector<float> natural(segments.size());
    float natural_sum = 0.0f;
    for (size_t i = 0; i < segments.size(); ++i) {
        const float label = painter.layout_no_wrap(segments[i].label, label_font(metrics.text_size), {})->size().x;
        natural[i] = label + (has_icon(segments[i].icon) ? 38.0f : 24.0f);
        natural_sum += natural[i];
    }
    const float wanted = std::min(region.available_size().x, options.width.value_or(natural_sum + 2.0f * kTrackInset));
    // At 4 points the two insets leave an inner width of zero; anything less would make it
    // negative.
    const float width = std::max(wanted, 4.0f);
    const Rect track = region.allocate_space({width, metrics.height});
    // The track senses hover alone, which leaves clicks to the segments laid over it.
    Response response = region.interact(track, control_id, toolkit::Sense::hover());

    // A key may land on the index already selected, as End does on the last segment; comparing
    // with the old value keeps that from being reported as a change.
    const size_t before_keys = selected;
    if (const std::optional<size_t> chosen = keyboard_selection(region, control_id, segments)) selected = *chosen;
    const bool keys_changed = selected != before_keys;

    const bool square = has_square_corners(region.style());
    if (region.is_visible()) {
        const uint8_t track_radius = square ? 0 : options.size == ControlSize::Large ? 6 : 5;
        const toolkit::CornerRadius radius = toolkit::CornerRadius::same(track_radius);
        painter.rect_filled(track, radius, mix_colours(theme.background, theme.surface, theme.dark ? 0.3f : 0.45f));
        painter.rect_stroke(track, radius, {1.0f, mix_colours(theme.border, theme.text_muted, theme.dark ? 0.16f : 0.12f)},
                            toolkit::StrokeKind::Inside);
    }

    const Rect inner = expand_rect(track, -kTrackInset);
    float x = inner.min.x;
    for (size_t i = 0; i < segments.size(); ++i) {
        // The inner width is split in proportion to the natural widths, whether the control is
        // stretched or squeezed. Naturals of 60 and 40 in a 204-point track share 200 points as
        // 120 and 80.
        const float share = natural_sum > 0.0f ? natural[i] / natural_sum * inner.width() : 0.0f;
        const Rect rect{{x, inner.min.y}, {x + share, inner.max.y}};
        x += share;
        const WidgetId id = segment_id(control_id, i);
        Response segment = interact_segment(region, id, rect, segments[i]);
        if (segment.clicked && segment.enabled) {
            // By default a pointer click gives up focus, while a click raised in another way keeps
            // or takes it so the arrows go on working. This runs for the already selected segment
            // too; just the change mark depends on a new index.
            if (!options.focus_on_click && segment.clicked_by_pointer()) toolkit::surrender_focus(ctx, id);
            else if (!toolkit::has_focus(ctx, id)) toolkit::request_focus(ctx, id);
            if (selected != i) {
                selected = i;
                segment.mark_changed();
            }
            consume_activation_keys(region, segment);
        }
        // Asks the toolkit to leave the horizontal arrows with the focused segment, because
        // `keyboard_selection` needs to find them in the input on a later frame.
        if (toolkit::has_focus(ctx, id) && toolkit::window_has_focus(ctx)) {
            toolkit::FocusLockFilter filter;
            filter.horizontal_arrows = true;
            toolkit::set_focus_lock_filter(ctx, id, filter);
        }
        describe_segment(region, id, segments[i], selected == i);
        if (region.is_visible()) {
            paint_segment(region, track, rect, theme, metrics.text_size, segments[i].label, segments[i].icon, square ? 0 : 4,
                          selected == i, segment);
        }
        response = response.union_with(segment);
    }
    // A click marks its own segment's response, which the union carries along, but a key press
    // belongs to no segment response and has to be marked here.
    if (keys_changed) response.mark_changed();
    return response;
}

void paint_segment(Ui& region, const Rect& track, const Rect& segment, const KitTheme& theme, float text_size,
                   const std::string& label, IconId icon, uint8_t corner_radius, bool selected, const Response& response) {
    Context& ctx = region.ctx();
    // Runs for unselected segments as well, so the one losing the selection fades out while the
    // new one fades in.
    const float t = animate(ctx, response.id.child("selection"), selected ? 1.0f : 0.0f, kKnobDuration, Easing::EaseOutCubic,
                            theme.reduce_motion, true)
                        .value;
    toolkit::Painter painter = region.painter().with_clip_rect(segment);
    // The extra dimming marks a segment that is disabled inside an enabled region; in a disabled
    // region it is not applied.
    if (!response.enabled && region.is_enabled()) painter = painter.with_opacity(kDisabledSegmentOpacity);
    const toolkit::CornerRadius radius = toolkit::CornerRadius::same(corner_radius);

    if (t > 0.0f) {
        const float o = std::min(t, 1.0f);
        const toolkit::Shadow shadow = theme.dark ? toolkit::Shadow{0, 1, 4, 0, toolkit::Color32::from_premultiplied(0, 0, 0, 64)}
                                                  : toolkit::Shadow{0, 1, 3, 0, toolkit::Color32::from_premultiplied(0, 0, 0, 13)};
        // The shadow reaches past the segment, so it is clipped to the track; the segment-clipped
        // painter would cut it off at the edges.
        paint_shadow(region.painter().with_clip_rect(track).with_opacity(o), segment, radius, shadow);
        const toolkit::Painter raised = painter.with_opacity(o);
        if (theme.dark) {
            const toolkit::Color32 fill = mix_colours(theme.raised, theme.hover_fill, 0.65f);
            paint_gradient_rounded_rect(raised, segment, radius, {fill, fill});
        } else {
            raised.rect_filled(segment, radius, theme.raised);
        }
        // Equal premultiplied channels and alpha make white at that alpha, here 18 or 80 of 255.
        const uint8_t highlight = theme.dark ? 18 : 80;
        paint_inner_highlight(raised, segment, corner_radius, corner_radius,
                              toolkit::Color32::from_premultiplied(highlight, highlight, highlight, highlight));
    }

    // A disabled segment takes the full text colour because the painter's opacity already fades
    // it.
    const toolkit::Color32 colour = selected || !response.enabled ? theme.text : theme.text_muted;
    // Segments are the control height less both insets: 20 for Small, which gets the 13.5 icon,
    // and 24 or 30 for the others, which get 15.
    const float icon_size = segment.height() > 21.0f ? 15.0f : 13.5f;
    const float gap = has_icon(icon) ? icon_size + 6.0f : 0.0f;
    // Icon, gap and label are centred as one group. In a 100-point segment with a 15-point icon
    // the gap is 21 and the label may use 71; a 39-point label makes a 60-point group starting 30
    // left of the centre.
    const auto galley = layout_text_elided(painter, label, label_font(text_size), std::max(segment.width() - gap - 8.0f, 0.0f));
    const toolkit::Vec2 centre = toolkit::rect_center(segment);
    const float start = centre.x - (galley->size().x + gap) / 2.0f;
    if (has_icon(icon)) {
        paint_icon(icon, painter, centred_rect({start + icon_size / 2.0f, centre.y}, {icon_size, icon_size}), colour);
    }
    painter.galley({start + gap, centre.y - galley->size().y / 2.0f}, galley, colour);

    if (toolkit::has_focus(ctx, response.id) && toolkit::window_has_focus(ctx)) {
        painter.rect_stroke(expand_rect(segment, -0.75f), toolkit::CornerRadius::same(5), {1.5f, theme.accent},
                            toolkit::StrokeKind::Inside);
    }
}

}  // namespace veltrane::ui_kit
