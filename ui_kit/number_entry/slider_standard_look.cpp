// The standard look of the number slider and its fader-cap thumb.
#include <algorithm>
#include <cmath>

#include "toolkit/text/font_definitions.h"
#include "ui_kit/number_entry/slider_looks.h"
#include "ui_kit/painters/surface_painters.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::CornerRadius;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

constexpr float kSliderValueTextSize = 10.8f;
constexpr float kSliderLabelSize = 11.4f;
constexpr float kHeaderCentre = 7.5f;
// Measured up from the rect's bottom: with a half height of 9 the band ends 1.5 above that edge.
constexpr float kBandCentreFromBottom = 10.5f;
constexpr float kBandHalfHeight = 9.0f;
// Eight intervals give nine ticks, i = 0 to 8, with the long ones at 0, 4 and 8.
constexpr int kTickIntervals = 8;
constexpr float kThumbHalfWidth = 9.0f;
constexpr float kThumbHalfHeight = 8.5f;

// Colour made f times as opaque in linear light.
Color32 standard_times(Color32 colour, float f) { return toolkit::linear_scale_colour(colour, f); }

Rect span_rect(float left, float right, float top, float bottom) { return {{left, top}, {right, bottom}}; }

// The value text is painted first because its measured width decides how much of the row the label
// may use. The value keeps its full length; the label is what gets cut.
void paint_header(const toolkit::Painter& painter, const KitTheme& theme, const Rect& rect, bool dragged,
                  const std::string& label, const std::string& value_text) {
    const float y = rect.min.y + kHeaderCentre;
    const toolkit::FontId value_font{kSliderValueTextSize, toolkit::monospace_family()};
    const Rect value = paint_text(painter, {rect.max.x, y}, toolkit::Align2::right_center(), value_text, value_font,
                                  dragged ? theme.accent_strong : theme.text);
    // A rect 200 wide with a value text 50 wide leaves 142 for the label after the 8-point gap.
    // The floor of 16 keeps the room positive when the value text fills the row.
    const float room = std::max(rect.width() - value.width() - 8.0f, 16.0f);
    const Rect label_clip{{rect.min.x, rect.min.y}, {rect.min.x + room, y + kHeaderCentre}};
    const toolkit::FontId label_font{kSliderLabelSize, toolkit::proportional_family()};
    std::string shown = label;
    // One line cut with "…" to the room left beside the value text.
    while (!shown.empty() && measure_text(painter, shown == label ? shown : shown + "…", label_font) > room) {
        do {
            shown.pop_back();
        } while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80);
    }
    // Cut text was measured with its "…" above, so the mark is already counted in the width; an
    // uncut label still equals `label` and gets none.
    if (shown != label) shown += "…";
    paint_text(painter.with_clip_rect(label_clip), {rect.min.x, y}, toolkit::Align2::left_center(), shown, label_font,
               theme.text_muted);
}

// Ticks come in mirrored pairs, one hanging from the band's top and one rising from its bottom,
// both starting 1.5 inside the edge to stay off the outline.
void paint_ticks(const toolkit::Painter& painter, const KitTheme& theme, const StandardLook& look, float band_top,
                 float band_bottom) {
    for (int i = 0; i <= kTickIntervals; ++i) {
        const bool major = i % 4 == 0;
        const float length = major ? 3.5f : 2.2f;
        const float width = major ? 1.1f : 0.9f;
        const float f = major ? (theme.dark ? 0.62f : 0.68f) : (theme.dark ? 0.34f : 0.42f);
        const Stroke stroke{width, standard_times(theme.border, f)};
        // The cast comes before the division, or i / 8 would be integer division and put the first
        // eight ticks at the left end. With a track from 10, 160 wide, i = 2 lands at 50.
        const float x = look.track_left + static_cast<float>(i) / kTickIntervals * look.track_width;
        painter.line_segment({x, band_top + 1.5f}, {x, band_top + 1.5f + length}, stroke);
        painter.line_segment({x, band_bottom - 1.5f}, {x, band_bottom - 1.5f - length}, stroke);
    }
}

void paint_fill(const toolkit::Painter& painter, const KitTheme& theme, const StandardLook& look, float centre_y,
                float value_x, bool lit) {
    const Color32 colour = standard_times(theme.accent, lit ? 1.0f : 0.85f);
    float from = 0.0f;
    if (look.is_signed) {
        from = look.track_left + look.zero_position * look.track_width;
        // A value within 0.75 of zero would leave only a sliver, so nothing is drawn. The negated
        // comparison also returns for a NaN position, which a plain `<=` would let through.
        if (!(std::abs(value_x - from) > 0.75f)) return;
    } else {
        from = look.track_left + 0.5f;
        if (!(value_x > look.track_left + 1.2f)) return;
    }
    // A signed value may lie left of zero, so the ends are sorted to keep the rect's min left of
    // its max.
    painter.rect_filled(span_rect(std::min(from, value_x), std::max(from, value_x), centre_y - 1.7f, centre_y + 1.7f),
                        CornerRadius::same(2), colour);
}

}  // namespace

// Where the fill starts, as a fraction of the track. Only a range with zero strictly inside it
// maps the real zero; a signed range such as 2 to 10 gets the middle, 0.5, and an empty span gets
// 0.
float signed_zero_position(const ValueScale& scale, bool is_signed) {
    if (!is_signed) return 0.0f;
    if (scale.span == 0.0) return 0.0f;
    if (scale.minimum < 0.0 && scale.maximum > 0.0) return value_to_position(scale, 0.0f);
    return 0.5f;
}

// Later shapes cover earlier ones, so the order matters: band, ticks, default marks, groove, fill,
// thumb. The header hangs from the rect's top and the band stands on its bottom; at a height of 36
// the header's clip ends at 15 and the band starts at 16.5.
void paint_slider_standard(toolkit::Ui& ui, const Rect& rect, const toolkit::Response& response,
                           const StandardLook& look, const std::string& label, const std::string& value_text) {
    const KitTheme theme = theme_for_ui(ui);
    const toolkit::Painter painter = ui.painter();
    paint_header(painter, theme, rect, response.dragged, label, value_text);

    const float y = rect.max.y - kBandCentreFromBottom;
    const float band_top = y - kBandHalfHeight;
    const float band_bottom = y + kBandHalfHeight;
    const Color32 band = theme.dark ? mix_colours(theme.background, theme.surface, 0.22f)
                                    : mix_colours(theme.background, theme.border, 0.28f);
    painter.add(toolkit::RectShape{span_rect(rect.min.x, rect.max.x, band_top, band_bottom), CornerRadius::same(4), band,
                                   {1.0f, standard_times(theme.border, theme.dark ? 0.72f : 0.8f)},
                                   toolkit::StrokeKind::Inside});
    paint_ticks(painter, theme, look, band_top, band_bottom);

    // Without a default the marks are skipped. They sit at the band's edges like the ticks, but
    // are longer and use the text colour, which tells them apart.
    if (look.default_position) {
        const float x = look.track_left + *look.default_position * look.track_width;
        const Stroke stroke{1.2f, standard_times(theme.text, theme.dark ? 0.48f : 0.45f)};
        painter.line_segment({x, band_top + 1.2f}, {x, band_top + 5.5f}, stroke);
        painter.line_segment({x, band_bottom - 5.5f}, {x, band_bottom - 1.2f}, stroke);
    }
    const Color32 groove = theme.dark ? colour_from_mixed(4, 6, 10, 215) : mix_colours(theme.border, theme.text, 0.2f);
    painter.rect_filled(span_rect(look.track_left, look.track_left + look.track_width, y - 2.2f, y + 2.2f),
                        CornerRadius::same(2), groove);

    // Not clamped here: the fill ends at this position while the thumb clamps its own centre, so
    // the two can differ near the ends.
    const float value_x = look.track_left + look.value_position * look.track_width;
    paint_fill(painter, theme, look, y, value_x, response.hovered || response.dragged);
    paint_slider_thumb(painter, theme, rect, value_x, y, response);
    if (response.has_focus) {
        // The rect is grown by 1.5 and the 1.5-wide stroke lies inside it, so the ring stops at
        // the slider's own edge and covers none of it.
        painter.rect_stroke(span_rect(rect.min.x - 1.5f, rect.max.x + 1.5f, rect.min.y - 1.5f, rect.max.y + 1.5f),
                            CornerRadius::same(6), {1.5f, theme.accent}, toolkit::StrokeKind::Inside);
    }
}

void paint_slider_thumb(const toolkit::Painter& painter, const KitTheme& theme, const Rect& rect, float value_x,
                        float centre_y, const toolkit::Response& response) {
    const bool lit = response.hovered || response.dragged;
    // Keeps the whole cap inside the rect: in one from 0 to 200 a value_x of 4 gives a centre of
    // 9. std::clamp needs low <= high, so the rect must be at least 18 wide.
    const float x = std::clamp(value_x, rect.min.x + kThumbHalfWidth, rect.max.x - kThumbHalfWidth);
    const Rect cap = span_rect(x - kThumbHalfWidth, x + kThumbHalfWidth, centre_y - kThumbHalfHeight,
                               centre_y + kThumbHalfHeight);
    const Color32 body = theme.dark ? mix_colours(theme.raised, theme.hover_fill, lit ? 0.85f : 0.55f) : theme.raised;
    // Dragged is tested before hovered, here and for the indicator, so that a drag wins when both
    // are true.
    const Color32 outline = response.dragged   ? theme.accent
                            : response.hovered ? standard_times(theme.accent, 0.82f)
                                               : mix_colours(body, theme.border, 0.8f);
    const Color32 black = Color32::from_rgb(0, 0, 0);
    paint_shadow(painter, cap, CornerRadius::same(3),
                 theme.dark ? toolkit::Shadow{0, 1, 4, 0, colour_from_mixed(0, 0, 0, 64)}
                            : toolkit::Shadow{0, 1, 3, 0, colour_from_mixed(0, 0, 0, 13)});
    paint_gradient_rounded_rect(painter, cap, CornerRadius::same(3), {body, body});
    painter.rect_filled(span_rect(x - 3.5f, x + 3.5f, centre_y - 7.0f, centre_y + 7.0f), CornerRadius::same(2),
                        colour_from_mixed(black.r, black.g, black.b, theme.dark ? 52 : 18));
    const Color32 grip = theme.dark ? Color32::from_premultiplied(26, 26, 26, 26) : colour_from_mixed(0, 0, 0, 28);
    for (float dx : {-5.0f, 5.0f}) {
        painter.line_segment({x + dx, cap.min.y + 3.0f}, {x + dx, cap.max.y - 3.0f}, {1.0f, grip});
    }
    paint_inner_highlight(painter, cap, 3, 3,
                          theme.dark ? Color32::from_premultiplied(28, 28, 28, 28)
                                     : Color32::from_premultiplied(120, 120, 120, 120));
    // Stroked after the body and the highlight so that neither covers it.
    painter.rect_stroke(cap, CornerRadius::same(3), {1.0f, outline}, toolkit::StrokeKind::Inside);

    const Color32 indicator = response.dragged   ? theme.accent
                              : response.hovered ? mix_colours(theme.accent, Color32::from_rgb(255, 255, 255),
                                                               theme.dark ? 0.35f : 0.0f)
                              : theme.dark       ? colour_from_mixed(245, 248, 252, 235)
                                                 : theme.text;
    painter.line_segment({x, cap.min.y + 2.0f}, {x, cap.max.y - 2.0f}, {1.8f, indicator});
}

}  // namespace veltrane::ui_kit
