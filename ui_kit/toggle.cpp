/*
 * Draws and runs a two-state switch. show_toggle finds the theme, measures the label, allocates
 * the space and applies a click to the caller's value before it describes and paints the control,
 * so both show the new state in the same frame. Two animated amounts, one for the value and one
 * for hover, drive the colours and the knob position in paint_switch. The size constants depend on
 * one another and must be changed together.
 */
#include "ui_kit/toggle.h"

#include "ui_kit/controls/describe_control.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/controls/control_colours.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

// Points, from the allocated rect's left edge and vertical centre.
constexpr float kTrackLeft = 3.0f;
constexpr float kTrackWidth = 32.0f;
// Equal to the track's corner radius of 9 in paint_switch, which makes the ends full half circles.
constexpr float kTrackHalfHeight = 9.0f;
constexpr float kKnobRadius = 7.0f;
constexpr float kPressedKnobRadius = 6.0f;
// With a knob radius of 7 this leaves 2 points between the knob and the track's end.
constexpr float kKnobTravelInset = 9.0f;  // knob centre from the track's ends
constexpr float kLabelGap = 8.0f;
// The left inset of 3 and the track's 32 leave 3 points on the right, so the track sits centred.
constexpr float kWidthWithoutLabel = 38.0f;
// The label starts at 3 + 32 + 8 = 43, which leaves 6 points after it.
constexpr float kWidthAroundLabel = 49.0f;

// Both c, from off to on, and hv, the hover strength, are shares that rest at 0 or 1 and lie
// between while a transition runs.
void paint_switch(const toolkit::Painter& painter, const toolkit::Rect& rect, const KitTheme& theme, float c, float hv,
                  bool pressed, bool focused) {
    const float cy = toolkit::rect_center(rect).y;
    const toolkit::Rect track{{rect.min.x + kTrackLeft, cy - kTrackHalfHeight},
                              {rect.min.x + kTrackLeft + kTrackWidth, cy + kTrackHalfHeight}};
    const toolkit::Color32 base = mix_colours(theme.surface, theme.border, theme.dark ? 0.72f : 0.85f);
    painter.add(toolkit::RectShape{track, toolkit::CornerRadius::same(9), mix_colours(base, theme.accent, c),
                                   toolkit::Stroke{1.0f, mix_colours(theme.border, theme.accent, c * 0.85f)},
                                   toolkit::StrokeKind::Inside});
    if (hv > 0.0f) {
        painter.add(toolkit::RectShape{toolkit::expand_rect(track, 1.0f), toolkit::CornerRadius::same(10),
                                       toolkit::Color32::transparent(),
                                       toolkit::Stroke{1.0f, toolkit::linear_scale_colour(theme.accent, hv * 0.35f)},
                                       toolkit::StrokeKind::Outside});
    }
    const float radius = pressed ? kPressedKnobRadius : kKnobRadius;
    // For a rect starting at 0 the track spans 3 to 35, so the knob centre moves from 12 to 26 and
    // is at 19 when c is 0.5.
    const float knob_x = (track.min.x + kKnobTravelInset) * (1.0f - c) + (track.max.x - kKnobTravelInset) * c;
    // Painted before the white knob and half a point lower, so just a thin dark edge shows below
    // it.
    painter.circle_filled({knob_x, cy + 0.5f}, radius, toolkit::Color32::from_unmultiplied(0, 0, 0, 30));
    painter.circle_filled({knob_x, cy}, radius, toolkit::Color32::from_rgb(255, 255, 255));
    if (focused) {
        painter.add(toolkit::RectShape{toolkit::expand_rect(track, 2.5f), toolkit::CornerRadius::same(11),
                                       toolkit::Color32::transparent(), toolkit::Stroke{1.5f, theme.accent},
                                       toolkit::StrokeKind::Outside});
    }
}

}  // namespace

toolkit::Response show_toggle(toolkit::Ui& region, const ToggleSpec& spec) {
    const KitTheme theme = theme_for_ui(region);
    const ControlMetrics metrics = control_metrics(spec.size, theme, false);
    const bool label_shown = spec.show_label && !spec.label.empty();
    const toolkit::Painter painter = region.painter();
    std::shared_ptr<const toolkit::Galley> label;
    float width = kWidthWithoutLabel;
    if (label_shown) {
        // Laid out before the allocation, because the control's width depends on the label's.
        label = painter.layout_no_wrap(spec.label, toolkit::FontId{metrics.text_size, {}}, theme.text);
        width = label->rect.width() + kWidthAroundLabel;
    }
    toolkit::Response response = region.allocate_exact_size({width, metrics.height}, toolkit::Sense::clicks());
    if (response.clicked) {
        // The spec is const, but its value member is a reference, so this writes the caller's own
        // bool.
        spec.value = !spec.value;
        response.mark_changed();
        consume_activation_keys(region, response);
    }

    // Runs outside the visibility test and passes the label even when it is not drawn, so
    // accessibility does not depend on painting.
    describe_control(region, response.id, toolkit::AccessRole::Checkbox, spec.label, spec.value);

    const toolkit::Rect rect = response.rect;
    if (region.is_visible() && toolkit::rects_intersect(rect, region.clip_rect())) {
        toolkit::Context& ctx = region.ctx();
        // Each transition has its own child id, so the two cannot overwrite each other's state.
        // Neither is advanced while the switch is out of view.
        const float c = animate(ctx, response.id.child("checked"), spec.value ? 1.0f : 0.0f, kKnobDuration,
                                Easing::EaseOutCubic, theme.reduce_motion, true)
                            .value;
        const float hv = animate(ctx, response.id.child("hover"), response.hovered ? 1.0f : 0.0f, kHoverDuration,
                                 Easing::EaseOutCubic, theme.reduce_motion, true)
                             .value;
        const bool pressed = response.is_pointer_button_down_on;
        paint_switch(painter, rect, theme, c, hv, pressed, response.has_focus);
        // Null when the label is hidden or empty.
        if (label) {
            const float x = rect.min.x + kTrackLeft + kTrackWidth + kLabelGap;
            painter.galley({x, toolkit::rect_center(rect).y - label->size().y * 0.5f}, label, theme.text);
        }
    }
    if (!spec.show_label && !spec.label.empty()) toolkit::show_hover_text(region, response, spec.label);
    return response;
}

}  // namespace veltrane::ui_kit
