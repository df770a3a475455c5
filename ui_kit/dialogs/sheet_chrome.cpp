/*
 * Paints what surrounds a sheet: the scrim behind it, its shadow and its outline, and gives the
 * place of its corner control. The strength of each painted part follows `t`; shadow and outline
 * clamp it to 0 to 1 and are left out up to kShownFrom. sheet_shadow only builds a shape, which
 * its caller has to paint.
 */
#include "ui_kit/dialogs/sheet_chrome.h"

#include <cmath>

#include "base/numbers.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;

constexpr float kShownFrom = 0.01f;

}  // namespace

void paint_sheet_backdrop(const toolkit::Ui& sheet, const KitTheme& theme, float t) {
    toolkit::Context& ctx = sheet.ctx();
    const toolkit::Painter painter = ctx.layer_painter(sheet.layer()).with_opacity(sheet.opacity());
    paint_scrim(painter, ctx.input().screen_rect(), 0, theme.dark, t);
}

std::optional<toolkit::ShadowShape> sheet_shadow(const toolkit::Rect& rect, uint8_t corner_radius, bool dark, float t) {
    t = clampf(t, 0.0f, 1.0f);
    if (t <= kShownFrom) return std::nullopt;
    // The shadow drops as the sheet appears: in dark themes the offset is 8 at t = 0.5 (7.5
    // rounded) and 10 at t = 1.
    const float offset = std::round((dark ? 10.0f : 8.0f) * (0.5f + 0.5f * t));
    const toolkit::Shadow shadow{0, static_cast<int8_t>(clampf(offset, -128.0f, 127.0f)),
                                 static_cast<uint8_t>(dark ? 28 : 24), 0,
                                 Color32::from_premultiplied(0, 0, 0, mixed_channel((dark ? 96.0f : 24.0f) * t))};
    return toolkit::shadow_shape(shadow, rect, toolkit::CornerRadius::same(corner_radius));
}

void paint_sheet_outline(const toolkit::Painter& painter, const toolkit::Rect& rect, uint8_t corner_radius,
                         const KitTheme& theme, float t) {
    t = clampf(t, 0.0f, 1.0f);
    if (t <= kShownFrom) return;
    const Color32 base = theme.dark ? mix_colours(theme.border, Color32::from_rgb(255, 255, 255), 0.07f)
                                    : Color32::from_unmultiplied(15, 23, 42, 24);
    // The base is given unmultiplied in light themes; a dark base is opaque whenever the border is.
    const Color32 plain = theme.dark ? unmultiplied_channels(base) : Color32{15, 23, 42, 24};
    // `t` scales the alpha alone, so the outline fades in without a change of hue.
    const Color32 colour = colour_from_mixed(plain.r, plain.g, plain.b, mixed_channel(static_cast<float>(plain.a) * t));
    const toolkit::CornerRadius corners = toolkit::CornerRadius::same(corner_radius);
    painter.add(toolkit::RectShape{rect, corners, Color32::transparent(), {1.0f, colour}, toolkit::StrokeKind::Inside});
    if (!theme.dark) return;
    const float inset = std::max<float>(corner_radius, 10.0f);
    // The highlight keeps clear of the rounded corners and must be longer than 8 points: a radius
    // of 14 needs a width over 36. The negated form also turns away a NaN width.
    if (!(rect.width() > 2.0f * inset + 8.0f)) return;
    const float y = rect.min.y + 1.0f;
    painter.line_segment({rect.min.x + inset, y}, {rect.max.x - inset, y},
                         {1.0f, colour_from_mixed(255, 255, 255, mixed_channel(16.0f * t))});
}

// A square of 30 points, 10 in from the top and right edges.
toolkit::Rect sheet_corner_rect(const toolkit::Rect& rect) {
    return {{rect.max.x - 40.0f, rect.min.y + 10.0f}, {rect.max.x - 10.0f, rect.min.y + 40.0f}};
}

}  // namespace veltrane::ui_kit
