/*
 * Draws one start-screen action as a clickable card and reports the click. action_card first takes
 * its space and senses input through sense_start_target, which also supplies the hover amount;
 * that one amount drives both the colours from action_card_colours and the chevron's shift.
 * Painting then runs back to front, from the card's fill to the focus ring. The colours are
 * computed apart from the drawing, from plain arguments, so they can be checked without a painter.
 */
#include "ui_kit/dialogs/startup/action_card.h"

#include <algorithm>
#include <string>

#include "toolkit/ui/rect_ops.h"
#include "ui_kit/dialogs/startup/start_target.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {

namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;

constexpr float kCardHeight = 56.0f;
constexpr uint8_t kActionCardRadius = 9;
constexpr float kTileSide = 32.0f;
constexpr uint8_t kActionTileRadius = 7;
constexpr IconId kChevron = IconId::ArrowRight;

Rect card_square_at(Vec2 centre, float side) { return {{centre.x - side / 2, centre.y - side / 2}, {centre.x + side / 2, centre.y + side / 2}}; }

// The label alone centred in the row, or label and description stacked 2 points apart as a centred pair.
void paint_card_texts(const toolkit::Painter& painter, const KitTheme& theme, const StartAction& action, float left,
                      float max_width, float middle) {
    // Each text is fitted to max_width before it is placed, because its vertical position depends
    // on the height of the finished layout.
    const TextLayout label = fit_text_end(painter, std::string(action.label), {13.0f, toolkit::proportional_family()}, max_width).layout;
    if (!action.description) {
        paint_text_layout(painter, left, middle - label->size().y / 2, label, theme.text);
        return;
    }
    const TextLayout description =
        fit_text_end(painter, std::string(*action.description), {11.0f, toolkit::proportional_family()}, max_width).layout;
    // With line heights of 16 and 14 the pair is 32 points tall, so the label starts 16 above
    // middle and the description 2 below it.
    const float top = middle - (label->size().y + 2.0f + description->size().y) / 2;
    paint_text_layout(painter, left, top, label, theme.text);
    paint_text_layout(painter, left, top + label->size().y + 2.0f, description, theme.text_muted);
}

}  // namespace

// Expects t in 0..1: the hover weights are a rest value plus a share of t and so stay within 0..1,
// for example 0.24 to 0.66 for the emphasised outline.
ActionCardColours action_card_colours(const KitTheme& theme, bool emphasis, float t, bool pressed) {
    ActionCardColours c;
    c.fill = theme.dark ? mix_colours(theme.surface, theme.hover_fill, 0.85f * t)
                        : mix_colours(theme.background, theme.hover_fill, 0.75f * t);
    // Applied after the hover mix, so a press shows at any hover amount; outline, tile and glyph
    // ignore it.
    if (pressed) c.fill = mix_colours(c.fill, theme.border, 0.22f);
    if (emphasis) {
        c.outline = mix_colours(theme.border, theme.accent, 0.24f + 0.42f * t);
        c.tile_fill = theme.accent;
        c.tile_outline = Color32::transparent();
        c.glyph = theme.on_accent;
        c.chevron = mix_colours(theme.text_muted, theme.text, 0.35f + 0.65f * t);
    } else {
        c.outline = mix_colours(theme.border, theme.text_muted, 0.14f + 0.28f * t);
        c.tile_fill = theme.dark ? mix_colours(theme.raised, theme.hover_fill, 0.45f + 0.35f * t) : theme.surface;
        c.tile_outline = theme.border;
        c.glyph = mix_colours(theme.text_muted, theme.text, 0.42f + 0.58f * t);
        c.chevron = mix_colours(theme.text_muted, theme.text, t);
    }
    return c;
}

bool action_card(toolkit::Ui& region, const KitTheme& theme, toolkit::WidgetId id, const StartAction& action,
                 float width) {
    // Runs before the visibility check, so the card keeps its place in the layout and its click
    // result even when nothing is painted.
    const StartTarget target = sense_start_target(region, id, {width, kCardHeight}, std::string(action.label));
    const toolkit::Response& response = target.response;
    const Rect& rect = response.rect;
    const float t = target.hover;

    if (region.is_visible()) {
        const toolkit::Painter painter = region.painter();
        const ActionCardColours c = action_card_colours(theme, action.emphasis, t, response.is_pointer_button_down_on);
        painter.add(toolkit::RectShape{rect, toolkit::CornerRadius::same(kActionCardRadius), c.fill, {1.0f, c.outline},
                                       toolkit::StrokeKind::Inside});
        const Color32 highlight = theme.dark ? Color32::from_premultiplied(14, 14, 14, 14)
                                             : Color32::from_premultiplied(170, 170, 170, 170);
        // The line is inset by 9 points at both ends, the card's corner radius, so it covers only
        // the straight part of the top edge.
        painter.add(toolkit::SegmentShape{{rect.min.x + 9.0f, rect.min.y + 1.0f}, {rect.max.x - 9.0f, rect.min.y + 1.0f},
                                          {1.0f, highlight}});
        const float middle = (rect.min.y + rect.max.y) / 2;
        const Rect tile = card_square_at({rect.min.x + 12.0f + kTileSide / 2, middle}, kTileSide);
        // A transparent outline, as on an emphasised card, gets width 0, so no border is stroked.
        painter.add(toolkit::RectShape{tile, toolkit::CornerRadius::same(kActionTileRadius), c.tile_fill,
                                       {c.tile_outline.is_transparent() ? 0.0f : 1.0f, c.tile_outline},
                                       toolkit::StrokeKind::Inside});
        paint_icon(action.icon, painter, card_square_at(toolkit::rect_center(tile), 15.5f), c.glyph);
        const float text_left = tile.max.x + 11.0f;
        // On a card 240 wide the text starts at 55 (12 + 32 + 11) and has 240 - 32 - 55 = 153
        // points. The floor of 40 keeps the width positive on very narrow cards.
        paint_card_texts(painter, theme, action, text_left, std::max(rect.max.x - 32.0f - text_left, 40.0f), middle);
        // The chevron's centre moves from 18 to 15 points off the right edge as t goes from 0 to
        // 1. Its 14-point box then reaches at most 25 points in, clear of the 32 reserved beside
        // the text.
        paint_icon(kChevron, painter, card_square_at({rect.max.x - 18.0f + 3.0f * t, middle}, 14.0f), c.chevron);
        if (target.keyboard_focus) paint_start_focus_ring(painter, rect, kActionCardRadius, theme.accent);
    }
    return response.clicked;
}

}  // namespace veltrane::ui_kit
