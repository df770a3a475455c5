/*
 * Paints a rounded square with a tinted fill, an outline, a light line near its top and a glyph in
 * the middle, optionally with a spinner arc. The tone and the theme together decide the colours,
 * and most measures scale with the side. Space is allocated first and the rectangle is returned
 * even when nothing is painted, so callers can rely on the layout.
 */
#include "ui_kit/dialogs/icon_tile.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "toolkit/ui/rect_ops.h"
#include "ui_kit/dialogs/arc_points.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;

// In radians, about 100.8 degrees or 0.28 of a full turn.
constexpr float kArcSweep = 1.7592919f;
constexpr int kArcSegments = 16;

void paint_arc(const toolkit::Painter& painter, const toolkit::Rect& tile, float phase, Color32 colour) {
    if (colour.a == 0) return;
    // A phase that is not finite would spread into every point of the arc, so it counts as 0.
    if (!std::isfinite(phase)) phase = 0.0f;
    const float side = tile.width();
    ArcSampler arc;
    // A phase of 1 is a full turn. The quarter turn taken off moves the start for phase 0 to -π/2;
    // phase 0.25 then starts at 0.
    arc.start = phase * 2.0f * std::numbers::pi_v<float> - std::numbers::pi_v<float> / 2.0f;
    arc.sweep = kArcSweep;
    arc.segments = kArcSegments;
    arc.centre = toolkit::rect_center(tile);
    arc.radius = 0.44f * side;
    arc.last = kArcSegments;
    std::vector<toolkit::Vec2> points;
    collect_arc_points(arc, points);
    painter.add(toolkit::PathShape{std::move(points), false, Color32::transparent(), {1.6f, colour, {}}});
}

}  // namespace

Color32 icon_tone_colour(const KitTheme& theme, IconTone tone) {
    switch (tone) {
        case kToneAccent: return theme.accent_strong;
        case kToneSuccess: return theme.success;
        case kToneWarning: return theme.warning;
        case kToneDanger: return theme.danger;
        default: return theme.text_muted;
    }
}

// The three status tones mix their own key colour into surface and border. Accent mixes in the
// plain accent but keeps the stronger one for the glyph, and other tones stay untinted. The dark
// theme uses larger shares of the tint.
IconTileColours icon_tile_colours(const KitTheme& theme, IconTone tone) {
    const bool dark = theme.dark;
    const Color32 key = icon_tone_colour(theme, tone);
    switch (tone) {
        case kToneAccent:
            return {mix_colours(theme.surface, theme.accent, dark ? 0.18f : 0.1f),
                    mix_colours(theme.border, theme.accent, dark ? 0.42f : 0.28f), key};
        case kToneSuccess:
        case kToneWarning:
        case kToneDanger:
            return {mix_colours(theme.surface, key, dark ? 0.15f : 0.085f),
                    mix_colours(theme.border, key, dark ? 0.34f : 0.22f), key};
        default:
            return {dark ? mix_colours(theme.surface, theme.raised, 0.45f) : theme.surface, theme.border, key};
    }
}

// About a quarter of the side, cut to a whole number and kept from 8 to 16: 42 gives 10, 20 gives
// 8 and 80 gives 16. A side that is not finite counts as 0, since converting NaN to an integer
// would be undefined.
uint8_t icon_tile_radius(float side) {
    const float scaled = std::clamp(0.24f * (std::isfinite(side) ? side : 0.0f), 0.0f, 255.0f);
    return static_cast<uint8_t>(std::clamp(std::trunc(scaled), 8.0f, 16.0f));
}

toolkit::Rect show_icon_tile(toolkit::Ui& region, const KitTheme& theme, const IconTileGlyph& glyph,
                             const IconTileSpec& spec) {
    const float side = std::isfinite(spec.side) ? std::max(spec.side, 0.0f) : 0.0f;
    const toolkit::Rect tile = region.allocate_exact_size({side, side}, toolkit::Sense::hover()).rect;
    if (!region.is_visible()) return tile;
    // Limits all painting, a caller's own glyph included, to 4 points around the tile.
    const toolkit::Painter painter = region.painter().with_clip_rect(toolkit::expand_rect(tile, 4.0f));
    const IconTileColours colours = icon_tile_colours(theme, spec.tone);
    const toolkit::CornerRadius corners = toolkit::CornerRadius::same(icon_tile_radius(side));
    painter.rect_filled(tile, corners, colours.fill);
    painter.rect_stroke(tile, corners, {1.0f, colours.outline}, toolkit::StrokeKind::Inside);

    // Keeps the light line clear of the rounded corners: 10.08 points in from each side on a
    // 42-point tile, and never less than 6.
    const float inset = std::max(0.24f * side, 6.0f);
    const uint8_t light = theme.dark ? 22 : 180;
    const float y = tile.min.y + 1.5f;
    // Equal channels and alpha in premultiplied form make a translucent white, faint in the dark
    // theme and strong in the light one.
    painter.line_segment({tile.min.x + inset, y}, {tile.max.x - inset, y},
                         {1.0f, Color32::from_premultiplied(light, light, light, light)});

    if (spec.spinner) paint_arc(painter, tile, spec.phase, colours.key);

    // A caller's painter gets the tile less 6 points on each side, 30 of 42, and picks its own
    // colours. A stock icon is centred at 0.46 of the side, 19.32 of 42, in the tone's key colour.
    if (const TileGlyphPainter* own = std::get_if<TileGlyphPainter>(&glyph)) {
        (*own)(painter, toolkit::expand_rect(tile, -6.0f));
    } else {
        const float icon_side = 0.46f * side;
        const toolkit::Vec2 centre = toolkit::rect_center(tile);
        paint_icon(std::get<IconId>(glyph), painter,
                   toolkit::Rect::from_min_size(centre - toolkit::Vec2{icon_side, icon_side} * 0.5f,
                                                {icon_side, icon_side}),
                   colours.key);
    }
    return tile;
}

}  // namespace veltrane::ui_kit
