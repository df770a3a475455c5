/*
 * Lays out, describes and paints a button that shows only a glyph. Metrics are settled first, then
 * space is allocated, and the resulting response drives the look: hover or focus moves one eased
 * value, which feeds both the body and the glyph colour. Layers go from body to glyph to status
 * mark to focus ring, so their order matters. Clicks are not acted on here; they go back to the
 * caller in the response.
 */
#include "ui_kit/components/icon_button.h"

#include "ui_kit/controls/describe_control.h"
#include <algorithm>
#include <cmath>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/focus_ring.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/button/button_body.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane::ui_kit {
namespace {

// The difference between the two radii leaves a ring of surface colour 1.25 points wide around the
// mark.
constexpr float kMarkCutRadius = 4.0f;
constexpr float kMarkRadius = 2.75f;

// An empty painter function is skipped, as calling it would throw.
void paint_glyph(const toolkit::Painter& painter, const IconGlyph& glyph, const toolkit::Rect& square, toolkit::Color32 colour) {
    if (const auto* icon = std::get_if<IconId>(&glyph)) {
        paint_icon(*icon, painter, square, colour);
    } else if (const auto& draw = std::get<GlyphPainter>(glyph)) {
        draw(painter, square, colour);
    }
}

// The mark sits on the glyph's top right corner, kept 4 points inside the button's.
void paint_mark(const toolkit::Painter& painter, ButtonDot mark, const toolkit::Rect& square, const toolkit::Rect& rect,
                const KitTheme& theme) {
    // With a 24-point button and a 14-point glyph spanning 5 to 19, the centre is (19.5, 5.5). An
    // 18-point glyph spanning 3 to 21 is held at (20, 4), where the cut circle just touches the
    // button's edges instead of being clipped.
    const toolkit::Vec2 centre{std::min(square.max.x + 0.5f, rect.max.x - 4.0f), std::max(square.min.y + 0.5f, rect.min.y + 4.0f)};
    painter.circle_filled(centre, kMarkCutRadius, theme.surface);  // cuts the mark out of the glyph
    painter.circle_filled(centre, kMarkRadius, dot_colour(mark, theme));
}

}  // namespace

IconButtonMetrics icon_button_metrics(IconButtonSize size, const KitTheme& theme, float min_width, bool tinted) {
    IconButtonMetrics m;
    switch (size) {
        case IconButtonSize::Auto: m = theme.comfortable ? IconButtonMetrics{28, 28, 16} : IconButtonMetrics{24, 24, 14.5f}; break;
        case IconButtonSize::Small: m = {24, 24, 14}; break;
        case IconButtonSize::Medium: m = {28, 28, 16}; break;
        // Fields run height, width, glyph, so this one is 26 high and 30 wide.
        case IconButtonSize::Wide: m = {26, 30, 15.5f}; break;
        case IconButtonSize::Large: m = {34, 34, 17.5f}; break;
    }
    if (!std::isnan(min_width)) m.width = std::max(m.width, min_width);
    // The small size grows from 14 to 16.52, well under its limit of 21. The limit matters only
    // when the glyph nearly fills the height: 20 in a height of 24 would give 23.6 and is held at
    // 21.
    if (tinted) m.glyph = std::min(m.glyph * 1.18f, m.height - 3.0f);
    return m;
}

toolkit::Response icon_button(toolkit::Ui& region, const IconButtonOptions& options) {
    const KitTheme theme = theme_for_ui(region);
    const IconButtonMetrics m = icon_button_metrics(options.size, theme, options.min_width, options.tint.has_value());
    toolkit::Response response = region.allocate_exact_size({m.width, m.height}, toolkit::Sense::clicks());

    // An unselected icon button reports no selected state at all.
    describe_control(region, response.id, toolkit::AccessRole::Button, options.label,
                     options.selected ? std::optional(true) : std::nullopt);

    const toolkit::Rect rect = response.rect;
    // The hover transition is inside this block too, so it is not driven while the button is out
    // of view. Allocation, description and hover text stay outside and happen regardless.
    if (region.is_visible() && toolkit::rects_intersect(rect, region.clip_rect())) {
        const bool enabled = region.is_enabled();
        // Keyboard focus lights the button only while the window has the keyboard and the focus was not
        // taken quietly by a dialog opened with the pointer.
        const bool focused = response.has_focus && toolkit::window_has_focus(region.ctx()) &&
                             toolkit::focus_ring_visible(region.ctx());
        const bool hot = enabled && (response.hovered || focused);
        const float t = animate(region.ctx(), response.id.child("hover"), hot ? 1.0f : 0.0f, kHoverDuration,
                                Easing::EaseOutCubic, theme.reduce_motion, true)
                            .value;
        const bool pressed = enabled && response.is_pointer_button_down_on;
        ControlColours colours = control_colours(theme, options.style, options.selected, options.tint);
        // The hover fill is replaced together with the fill; otherwise hovering would bring back a
        // colour derived from the tint.
        if (options.tint && options.fill_override) {
            colours.fill = *options.fill_override;
            colours.hover_fill = mix_colours(*options.fill_override, toolkit::Color32::from_rgb(255, 255, 255), 0.17f);
        }
        if (options.style == ControlStyle::Ghost && !options.selected) colours.content = mix_colours(theme.text_muted, theme.text, t);

        // Everything below is clipped to the button, including a caller's own glyph painter and
        // the focus ring.
        const toolkit::Painter painter = region.painter().with_clip_rect(rect);
        // Square-cornered styles win over the height; otherwise the 34-point size gets 5 and the
        // lower ones get 4.
        const uint8_t radius = has_square_corners(region.style()) ? 0 : m.height >= 32.0f ? 5 : 4;
        paint_button_body(painter, {rect, radius, options.style, options.selected, options.tint, pressed, t}, colours, theme);

        const toolkit::Vec2 centre = toolkit::rect_center(content_box(rect, options.tint.has_value(), pressed));
        // Growing an empty rectangle at the centre by half the side gives the square: a glyph of
        // 16 reaches 8 points each way.
        const toolkit::Rect square = toolkit::expand_rect(toolkit::Rect{centre, centre}, m.glyph * 0.5f);
        paint_glyph(painter, options.glyph, square, options.icon_colour.value_or(colours.content));
        if (options.mark != ButtonDot::None) paint_mark(painter, options.mark, square, rect, theme);
        if (focused) paint_focus_ring(painter, rect, radius, options.style, theme);
    }
    const std::string& hover_text = options.tooltip.empty() ? options.label : options.tooltip;
    if (!hover_text.empty()) toolkit::show_hover_text(region, response, hover_text);
    return response;
}

}  // namespace veltrane::ui_kit
