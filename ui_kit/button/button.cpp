/*
 * Lays out, allocates, describes and paints one button within a single call. show_button picks the
 * colours, has button_layout measure the parts, reserves that size, and then paints body, content
 * and focus ring in that order. paint_content moves a cursor from left to right through the widths
 * already measured, so measuring and painting must agree on the room each part takes. The
 * activation keys are handled last, whether or not anything was painted.
 */
#include "ui_kit/button/button.h"

#include "ui_kit/controls/describe_control.h"
#include <algorithm>

#include "toolkit/ui/focus_ring.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/button/button_body.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

toolkit::Rect icon_square(toolkit::Vec2 centre, float side) {
    return {{centre.x - side * 0.5f, centre.y - side * 0.5f}, {centre.x + side * 0.5f, centre.y + side * 0.5f}};
}

// Borrows the spec, layout and theme of the running show_button call, so a pass must not outlive
// it.
struct ContentPass {
    const ButtonSpec& spec;
    const ButtonLayout& layout;
    const KitTheme& theme;
    toolkit::Color32 content;
    toolkit::Rect box;  // the button rect, nudged for the tinted look
};

void paint_content(const toolkit::Painter& painter, const ContentPass& pass) {
    const ButtonSpec& spec = pass.spec;
    const ButtonWidths& w = pass.layout.widths;
    const float s = pass.layout.metrics.icon_box;
    const float p = pass.layout.metrics.padding_x;
    const float left = pass.box.min.x;
    const float right = pass.box.max.x;
    const float cy = toolkit::rect_center(pass.box).y;
    const bool has_label = !spec.label.empty();

    float x = 0.0f;
    if (spec.fill_width && (spec.trailing_icon || spec.shortcut)) {
        // Pinned to the left, since the trailing icon or hint goes to the far right; fill width
        // with neither takes the centred branch.
        x = left + w.left_padding;
    } else {
        // An icon before a label reads as centred a point to the left of exact centre.
        const float nudge = spec.leading_icon && has_label && !spec.trailing_icon ? -1.0f : 0.0f;
        // The max makes content wider than the button start at the left padding instead of
        // spilling out on the left.
        x = std::max(left + w.left_padding, (left + right) * 0.5f - w.content * 0.5f + nudge);
    }

    if (spec.dot != ButtonDot::None) {
        // The dot covers x + 0.3 to x + 6.7 of its 13-point slot. On filled styles it takes the
        // content colour instead of its status colour.
        painter.circle_filled({x + 3.5f, cy}, 3.2f, colour_in_content(spec.style) ? dot_colour(spec.dot, pass.theme) : pass.content);
        x += w.dot;
    }
    if (spec.leading_icon) {
        paint_icon(*spec.leading_icon, painter, icon_square({x + s * 0.5f, cy}, s),
                   spec.icon_colour.value_or(pass.content));
        x += w.leading_icon;
    }
    // Keeps the right padding, trailing icon and hint free of label text, with one point of slack.
    // The max stops the clip rectangle from turning inside out in a very narrow button.
    const float limit = std::max(x, right - (w.right_padding + w.trailing_icon + w.shortcut) + 1.0f);
    const float label_width = pass.layout.label->rect.width();
    const float label_height = pass.layout.label->size().y;
    const toolkit::Painter label_painter =
        painter.with_clip_rect(toolkit::Rect{{x, pass.box.min.y}, {limit, pass.box.max.y}});
    label_painter.galley({x, cy - label_height * 0.5f}, pass.layout.label, pass.content);
    x = std::min(limit, x + label_width);

    float shortcut_end = right - p;
    if (spec.trailing_icon) {
        // Must match the right padding of measure_button: at medium size 12 shrinks to 10 beside a
        // label.
        const float end = right - (has_label ? std::max(p - 2.0f, 6.0f) : p);
        float cx = end - s * 0.5f;
        // In a button sized to its content the icon may not slide back over the end of the label.
        if (!spec.fill_width) cx = std::max(cx, x + s * 0.5f);
        paint_icon(*spec.trailing_icon, painter, icon_square({cx, cy}, s), pass.content);
        shortcut_end = cx - s * 0.5f - 6.0f;
    }
    if (pass.layout.shortcut) {
        const auto& hint = pass.layout.shortcut;
        // Right-aligned, but at least 6 points after the label, so a tight button pushes the hint
        // rightward rather than over the label.
        const float xs = std::max(x + 6.0f, shortcut_end - hint->rect.width());
        painter.galley({xs, cy - hint->size().y * 0.5f}, hint, toolkit::scale_colour(pass.content, 0.72f));
    }
}

}  // namespace

toolkit::Response show_button(toolkit::Ui& region, const ButtonSpec& spec) {
    const KitTheme theme = theme_for_ui(region);
    const ControlColours colours = control_colours(theme, spec.style, spec.selected, spec.tint);
    const bool enabled = region.is_enabled();
    // When disabled, filled styles switch to muted text, while styles that carry their colour in
    // the content keep it.
    const toolkit::Color32 content = enabled || colour_in_content(spec.style) ? colours.content : theme.text_muted;

    const ButtonLayout layout = button_layout(spec, region, theme, content);
    toolkit::Response response = region.allocate_exact_size({layout.widths.width, layout.widths.height}, spec.sense);
    // Only a selected button reports a selected state.
    describe_control(region, response.id, toolkit::AccessRole::Button, spec.label,
                     spec.selected ? std::optional(true) : std::nullopt);

    const toolkit::Rect rect = response.rect;
    // A button out of view skips painting and its hover transition, but is still allocated and
    // described.
    if (region.is_visible() && toolkit::rects_intersect(rect, region.clip_rect())) {
        const bool focused = response.has_focus && toolkit::focus_ring_visible(region.ctx());
        // Visible keyboard focus tints the button just as the pointer does; a disabled button does
        // neither.
        const bool hot = enabled && (response.hovered || focused);
        // Scaling by distance makes a fade reversed halfway take half the time back.
        const float t = animate(region.ctx(), response.id.child("hover"), hot ? 1.0f : 0.0f, kHoverDuration,
                                Easing::EaseOutCubic, theme.reduce_motion, true)
                            .value;
        const bool pressed = enabled && response.is_pointer_button_down_on;
        const toolkit::Painter painter = region.painter().with_clip_rect(rect);
        paint_button_body(painter, {rect, layout.metrics.corner_radius, spec.style, spec.selected, spec.tint, pressed, t},
                          colours, theme);
        paint_content(painter, {spec, layout, theme, content, content_box(rect, spec.tint.has_value(), pressed)});

        if (focused) paint_focus_ring(painter, rect, layout.metrics.corner_radius, spec.style, theme);
    }
    // Runs after the response is complete, so widgets shown later in the frame no longer see a
    // Space this focused button used.
    consume_activation_keys(region, response);
    return response;
}

}  // namespace veltrane::ui_kit
