/*
 * Sizes, senses and paints one chip in a single call. The label is laid out first because the
 * chip's width depends on it; the space is then allocated, and the remove button is sensed inside
 * that space before anything is painted, since its hover state decides the chip's own tint.
 * Painting is skipped for a chip out of view, but its input is still handled and reported. Removal
 * takes precedence over a click on the chip.
 */
#include "ui_kit/chip.h"

#include "ui_kit/controls/describe_control.h"
#include <cmath>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/controls/control_colours.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

constexpr float kLabelSize = 12.0f;
constexpr float kContentInset = 10.0f;
constexpr float kIconLead = 18.0f;
constexpr float kDotLead = 12.0f;
constexpr float kRemoveWidth = 18.0f;
constexpr float kRemoveCentreFromRight = 12.0f;
constexpr float kRemoveDiscRadius = 7.5f;

// Starts from an empty rectangle at the centre and pushes each edge out by half the side.
toolkit::Rect square_at(toolkit::Vec2 centre, float side) {
    return toolkit::expand_rect(toolkit::Rect{centre, centre}, side * 0.5f);
}

struct ChipColours {
    toolkit::Color32 base;
    toolkit::Color32 hover;
};

// Gives the two ends of the hover blend. A selected chip tints the raised colour with the accent,
// more strongly in a dark theme; an unselected one moves from a weak hover fill to the full one.
ChipColours chip_colours(const KitTheme& theme, bool selected) {
    if (!selected) return {mix_colours(theme.surface, theme.hover_fill, 0.3f), theme.hover_fill};
    return {mix_colours(theme.raised, theme.accent, theme.dark ? 0.16f : 0.09f),
            mix_colours(theme.raised, theme.accent, theme.dark ? 0.24f : 0.14f)};
}

void paint_remove_button(const toolkit::Painter& painter, const toolkit::Response& remove, const KitTheme& theme) {
    const toolkit::Vec2 centre = toolkit::rect_center(remove.rect);
    if (remove.hovered || remove.has_focus) painter.circle_filled(centre, kRemoveDiscRadius, theme.hover_fill);
    if (remove.has_focus) {
        painter.add(toolkit::CircleShape{centre, kRemoveDiscRadius, toolkit::Color32::transparent(),
                                         toolkit::Stroke{1.25f, theme.accent}});
    }
    paint_icon(IconId::Close, painter, square_at(centre, 10.5f), remove.hovered ? theme.text : theme.text_muted);
}

}  // namespace

ChipResult show_chip(toolkit::Ui& region, const ChipSpec& spec) {
    const KitTheme theme = theme_for_ui(region);
    const float h = control_metrics(spec.size, theme, false).height;
    const toolkit::Color32 content = spec.selected ? theme.accent_strong : theme.text;
    const toolkit::Painter region_painter = region.painter();
    const auto label = region_painter.layout_no_wrap(spec.label, toolkit::FontId{kLabelSize, {}}, content);
    // An icon wins over a dot when both are set. The painting below tests them in the same order,
    // so the reserved lead matches what is drawn.
    const float lead = spec.icon ? kIconLead : spec.dot ? kDotLead : 0.0f;
    const float remove_width = spec.removable ? kRemoveWidth : 0.0f;
    // A 40 point label with an icon and a remove button gives 40 + 18 + 18 + 20 = 96.
    const float width = label->rect.width() + lead + remove_width + 2.0f * kContentInset;

    ChipResult result;
    const toolkit::Sense sense = spec.is_static ? toolkit::Sense::hover() : toolkit::Sense::clicks();
    result.response = region.allocate_exact_size({width, h}, sense);
    toolkit::Response& response = result.response;
    const toolkit::Rect rect = response.rect;
    const float cy = toolkit::rect_center(rect).y;
    if (spec.is_static) {
        describe_control(region, response.id, toolkit::AccessRole::Label, spec.label);
    } else {
        describe_control(region, response.id, toolkit::AccessRole::SelectableLabel, spec.label, spec.selected);
    }

    std::optional<toolkit::Response> remove;
    if (spec.removable) {
        // The square runs from 21 to 3 points inside the right edge. The label ends 28 points
        // inside it, so the two do not overlap.
        const toolkit::Rect square = square_at({rect.max.x - kRemoveCentreFromRight, cy}, kRemoveWidth);
        remove = region.interact(square, response.id.child("remove"), toolkit::Sense::clicks());
        describe_control(region, remove->id, toolkit::AccessRole::Button, spec.remove_label);
        if (!spec.remove_label.empty()) toolkit::show_hover_text(region, *remove, spec.remove_label);
        if (remove->clicked && region.is_enabled()) {
            result.removed = true;
            consume_activation_keys(region, *remove);
        }
    }

    if (region.is_visible() && toolkit::rects_intersect(rect, region.clip_rect())) {
        const uint8_t radius = static_cast<uint8_t>(std::lround(h / 2.0f));
        const ChipColours colours = chip_colours(theme, spec.selected);
        float t = 0.0f;
        if (!spec.is_static) {
            // The chip does not light up while the pointer is on its remove button, so only the
            // part that would react is highlighted.
            const bool hot = region.is_enabled() && response.hovered && !(remove && remove->hovered);
            t = animate(region.ctx(), response.id.child("hover"), hot ? 1.0f : 0.0f, kHoverDuration, Easing::EaseOutCubic,
                        theme.reduce_motion, true)
                    .value;
        }
        const toolkit::Painter painter = region_painter.with_clip_rect(rect);
        painter.add(toolkit::RectShape{rect, toolkit::CornerRadius::same(radius), mix_colours(colours.base, colours.hover, t),
                                       toolkit::Stroke{}, toolkit::StrokeKind::Inside});
        const float start = rect.min.x + kContentInset;
        if (spec.icon) {
            // The icon spans start - 0.25 to start + 13.25, which leaves 4.75 points before the
            // label at start + 18.
            paint_icon(*spec.icon, painter, square_at({start + 6.5f, cy}, 13.5f), content);
        } else if (spec.dot) {
            painter.circle_filled({start + 3.5f, cy}, 3.2f, *spec.dot);
        }
        painter.galley({start + lead, cy - label->size().y * 0.5f}, label, content);
        if (remove) paint_remove_button(painter, *remove, theme);
        if (!spec.is_static && response.has_focus) {
            // The inset is half the stroke width, so a stroke centred on this rectangle ends at
            // the chip's edge and is not cut by the clip.
            painter.add(toolkit::RectShape{toolkit::expand_rect(rect, -0.75f), toolkit::CornerRadius::same(radius),
                                           toolkit::Color32::transparent(), toolkit::Stroke{1.5f, theme.accent},
                                           toolkit::StrokeKind::Middle});
        }
    }
    // Keeps a caller that toggles on click from also toggling the chip it is told to remove.
    if (result.removed) response.clicked = false;
    return result;
}

}  // namespace veltrane::ui_kit
