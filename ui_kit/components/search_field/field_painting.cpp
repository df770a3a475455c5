// The search field's frame, magnifier and count badge.

#include <algorithm>
#include <cmath>

#include "toolkit/text/font_definitions.h"
#include "ui_kit/components/search_field/search_field.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {

using toolkit::Color32;
using toolkit::CornerRadius;
using toolkit::Rect;

FieldFrameLook search_field_frame_look(const KitTheme& theme, float t, bool enabled) {
    // The edge colour and width follow the focus amount t even on a disabled field; being disabled
    // removes the halo and the bottom line.
    FieldFrameLook look;
    look.fill = field_fill(theme, enabled);
    look.edge = mix_colours(resting_field_edge(theme, look.fill), theme.accent, t);
    look.edge_width = 1.0f + 0.5f * t;
    // The halo starts strictly above t = 0.02, and its alpha grows with t: 0.5 gives 19, 1 gives
    // 38. The clamp keeps the rounded value within a colour channel.
    if (t > 0.02f && enabled) look.halo = halo_colour(look.edge, std::clamp(std::round(38.0f * t), 0.0f, 255.0f));
    look.bottom_line = enabled && theme.dark;
    return look;
}

void paint_field_frame(toolkit::Ui& region, const Rect& field, uint8_t radius, const KitTheme& theme, bool focused,
                       float t, const FieldFrameSlots& slots, bool show_magnifier, bool has_text, float width,
                       const std::optional<std::string>& suffix) {
    const bool enabled = region.is_enabled();
    const toolkit::Painter painter = region.painter();
    // The caller reserves the slots before it shows the input, but t depends on the focus after
    // the input has run, so the frame is placed only here.
    place_field_frame(painter, slots, field, radius, search_field_frame_look(theme, t, enabled));
    const float centre_y = (field.min.y + field.max.y) * 0.5f;
    if (show_magnifier) {
        Color32 colour = mix_colours(theme.text_muted, theme.accent_strong, t);
        if (!enabled) {
            const Color32 m = theme.text_muted;
            // The colour is premultiplied, so alpha has to shrink by the same factor as the other
            // channels; a channel of 200 becomes 90.
            const auto dim = [](uint8_t c) { return static_cast<uint8_t>(std::lround(c * 0.45f)); };
            colour = Color32::from_premultiplied(dim(m.r), dim(m.g), dim(m.b), dim(m.a));
        }
        // The icon spans 7.75 to 22.25 points from the field's left edge, inside the 28 that
        // search_field_layout sets aside for it.
        paint_icon(IconId::Search, painter, centred_rect({field.min.x + 15.0f, centre_y}, {14.5f, 14.5f}), colour);
    }
    if (width >= kSearchBadgeMinWidth && suffix && !focused && !has_text) {
        // The badge grows leftwards with its text, so the clip cuts off a long suffix at the
        // field's edge.
        const toolkit::Painter clipped = painter.with_clip_rect(field);
        paint_field_badge(clipped, theme, field.max.x - 6.0f, centre_y, *suffix);
    }
}

float paint_field_badge(const toolkit::Painter& painter, const KitTheme& theme, float right_x, float centre_y,
                        const std::string& text) {
    const Color32 text_colour = mix_colours(theme.text, theme.text_muted, 0.28f);
    // Size and family must match badge_font in search_field.cpp, whose measurement decides the
    // room kept for the badge.
    const auto galley = painter.layout_no_wrap(text, {10.5f, toolkit::proportional_family()}, text_colour);
    // Text 20 points wide gives a badge of 32. With the 6 points to the field's edge that takes 38
    // of the 42 reserved, which leaves a gap of 4 beside the query.
    const float width = std::max(galley->size().x + 12.0f, 22.0f);
    const Rect outer{{right_x - width, centre_y - 9.5f}, {right_x, centre_y + 9.5f}};
    // The body stops 1.5 points above the outer rect, so the shadow painted first stays visible as
    // a strip along the bottom.
    const Rect body{outer.min, {outer.max.x, outer.max.y - 1.5f}};
    const Color32 white = Color32::from_rgb(255, 255, 255);
    const bool dark = theme.dark;
    const Color32 shadow = dark ? Color32::from_premultiplied(0, 0, 0, 125) : mix_colours(theme.border, theme.text_muted, 0.32f);
    const Color32 fill = dark ? mix_colours(theme.raised, theme.hover_fill, 0.42f) : theme.raised;
    const Color32 outline = dark ? mix_colours(theme.border, white, 0.14f) : mix_colours(theme.border, theme.text_muted, 0.28f);
    const uint8_t top = dark ? 26 : 200;
    painter.rect_filled(outer, CornerRadius::same(5), shadow);
    painter.rect_filled(body, CornerRadius::same(5), fill);
    painter.rect_stroke(body, CornerRadius::same(5), {1.0f, outline}, toolkit::StrokeKind::Inside);
    painter.line_segment({body.min.x + 4.0f, body.min.y + 1.0f}, {body.max.x - 4.0f, body.min.y + 1.0f},
                         {1.0f, Color32::from_premultiplied(top, top, top, top)});
    if (!galley->rows.empty()) {
        const toolkit::Vec2 size = galley->size();
        // The text is centred on the body, not on the outer rect, which would set it 0.75 points
        // lower.
        painter.galley({(body.min.x + body.max.x - size.x) * 0.5f, (body.min.y + body.max.y - size.y) * 0.5f}, galley);
    }
    return width;
}

}  // namespace veltrane::ui_kit
