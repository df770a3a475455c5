/*
 * Turns a card's state and theme into colours, margins and a shadow, and paints the layers that
 * lie over the finished frame. The functions keep no state: the card code asks for colours,
 * padding and shadow before it shows the frame, and calls paint_card_overlay afterwards with the
 * resulting rectangle.
 */
#include "ui_kit/components/card/card_look.h"

#include <algorithm>

#include "toolkit/ui/rect_ops.h"
#include "ui_kit/painters/surface_painters.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

// The sum is an int, capped before narrowing: 255 + 2 stays 255 instead of wrapping to 1.
uint8_t grown_radius(uint8_t radius, int by) { return static_cast<uint8_t>(std::min(radius + by, 255)); }

toolkit::CornerRadius grown_radii(toolkit::CornerRadius r, int by) {
    return {grown_radius(r.nw, by), grown_radius(r.ne, by), grown_radius(r.sw, by), grown_radius(r.se, by)};
}

}  // namespace

CardColours card_colours(const KitTheme& theme, bool raised, bool bordered, bool selected, float hover) {
    const toolkit::Color32 base = raised ? theme.raised : theme.surface;
    // Returns before hover and bordered are looked at, so neither changes a selected card.
    if (selected) {
        return {mix_colours(base, theme.accent_tint, theme.dark ? 0.65f : 0.52f), mix_colours(theme.border, theme.accent, 0.78f)};
    }
    CardColours c;
    // At hover 0.5 the fill is mixed 32.5 % towards raised and the stroke 22.5 % towards the
    // accent. A raised card's fill does not change, as its base is already theme.raised.
    if (hover > 0.0f) {
        c = {mix_colours(base, theme.raised, 0.65f * hover), mix_colours(theme.border, theme.accent, 0.45f * hover)};
    } else {
        c = {base, mix_colours(base, theme.border, theme.dark ? 0.42f : 0.34f)};
    }
    if (!bordered) c.stroke = toolkit::scale_colour(c.stroke, hover);
    return c;
}

toolkit::Margin card_padding(CardPadding padding, bool comfortable) {
    switch (padding) {
        case CardPadding::Small: return comfortable ? toolkit::Margin{12, 12, 10, 10} : toolkit::Margin{10, 10, 8, 8};
        case CardPadding::Medium: return comfortable ? toolkit::Margin{16, 16, 14, 14} : toolkit::Margin{14, 14, 12, 12};
        case CardPadding::Large: return comfortable ? toolkit::Margin{22, 22, 18, 18} : toolkit::Margin{18, 18, 16, 16};
    }
    // Reached only by a value outside the enumerators.
    return {};
}

toolkit::Shadow card_shadow(bool dark) {
    return dark ? toolkit::Shadow{0, 4, 14, 0, toolkit::Color32::from_unmultiplied(0, 0, 0, 72)}
                : toolkit::Shadow{0, 2, 10, 0, toolkit::Color32::from_unmultiplied(0, 0, 0, 12)};
}

void paint_card_overlay(const toolkit::Painter& painter, const toolkit::Rect& rect, toolkit::CornerRadius radius,
                        const KitTheme& theme, bool raised, bool selected, std::optional<toolkit::Color32> outline) {
    if (!toolkit::rects_intersect(rect, painter.clip_rect())) return;
    if (raised || theme.dark) {
        const toolkit::Color32 light = theme.dark ? toolkit::Color32{14, 14, 14, 14} : toolkit::Color32{110, 110, 110, 110};
        // Takes only the two top radii.
        paint_inner_highlight(painter, rect, radius.nw, radius.ne, light);
    }
    if (selected) {
        const toolkit::Color32 a = theme.accent;
        const toolkit::Color32 halo = toolkit::Color32::from_unmultiplied(a.r, a.g, a.b, theme.dark ? 36 : 26);
        // The outside stroke starts 1.5 points off the card and is 2.5 wide, so the halo covers
        // the band from 1.5 to 4 points around it.
        painter.add(toolkit::RectShape{toolkit::expand_rect(rect, 1.5f), grown_radii(radius, 2), toolkit::Color32::transparent(),
                                       {2.5f, halo}, toolkit::StrokeKind::Outside});
    }
    if (outline) {
        painter.add(toolkit::RectShape{rect, radius, toolkit::Color32::transparent(),
                                       {1.0f, toolkit::scale_colour(*outline, theme.dark ? 0.42f : 0.34f)},
                                       toolkit::StrokeKind::Inside});
    }
}

}  // namespace veltrane::ui_kit
