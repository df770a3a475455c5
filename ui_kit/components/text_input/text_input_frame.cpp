/*
 * Decides how a field's frame looks and paints it with the icon, affixes and check mark. The paint
 * function turns the edit's response into a focus flag, eases a focus amount towards it, gets the
 * look for both and fills the reserved slots. The insets that shaped the text rect also position
 * the affixes, so the two calculations must change together.
 */
#include "ui_kit/components/text_input/text_input_frame.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ui/focus.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;

namespace {

constexpr float kHaloAlpha = 38.0f;
constexpr uint8_t kRestingHaloAlpha = 17;

Rect vertically_centred(float left, const Rect& field, Vec2 size) {
    const float top = (field.min.y + field.max.y - size.y) * 0.5f;
    return Rect::from_min_size({left, top}, size);
}

}  // namespace

// Warning and error colours take precedence over focus, which then only strengthens the halo. The
// amount t shows only while focused, so losing focus drops the accent edge at once, even while t
// eases back.
FieldFrameLook text_input_frame_look(const KitTheme& theme, FieldStatusKind status, bool focused, float t, bool enabled) {
    FieldFrameLook look;
    Color32 status_colour = theme.border;
    bool emphasised = false;
    switch (status) {
        case FieldStatusKind::None: break;
        case FieldStatusKind::Valid: status_colour = mix_colours(theme.border, theme.success, 0.55f); break;
        case FieldStatusKind::Warning: status_colour = theme.warning; emphasised = true; break;
        case FieldStatusKind::Error: status_colour = theme.danger; emphasised = true; break;
    }
    look.fill = field_fill(theme, enabled);
    // The halo jumps to most of its strength on focus and eases the rest of the way.
    const float focused_halo = std::round(std::max(t, 0.85f) * kHaloAlpha);
    if (emphasised) {
        look.edge = status_colour;
        look.edge_width = 1.5f;
        if (enabled) look.halo = halo_colour(status_colour, focused ? focused_halo : kRestingHaloAlpha);
    } else if (focused) {
        look.edge = mix_colours(status_colour, theme.accent, t);
        look.edge_width = 1.5f;
        if (enabled) look.halo = halo_colour(look.edge, focused_halo);
    } else {
        look.edge = resting_field_edge(theme, look.fill);
        look.edge_width = 1.0f;
    }
    look.bottom_line = enabled && theme.dark;
    return look;
}

void paint_text_input_frame(toolkit::Ui& region, const TextInputFrame& frame) {
    toolkit::Context& ctx = region.ctx();
    const KitTheme& theme = frame.theme;
    const bool enabled = region.is_enabled();
    // A disabled field counts as unfocused, so its animation target is 0 even if the response has
    // focus.
    const bool focused = enabled && frame.response.has_focus;
    const float t = animate(ctx, frame.field_id.child("focus"), focused ? 1.0f : 0.0f, kFocusDuration,
                            Easing::EaseOutCubic, theme.reduce_motion, true)
                        .value;
    const FieldFrameLook look = text_input_frame_look(theme, frame.status, focused, t, enabled);
    const Rect& field = frame.field;
    const uint8_t r = frame.corner_radius;
    const toolkit::Painter painter = region.painter();

    place_field_frame(painter, frame.slots, field, r, look);

    const float centre_y = (field.min.y + field.max.y) * 0.5f;
    if (static_cast<uint8_t>(frame.icon) != kNoIcon) {
        paint_icon(frame.icon, painter, centred_rect({field.min.x + 14.0f, centre_y}, {14.5f, 14.5f}),
                   theme.text_muted);
    }
    if (frame.prefix) {
        painter.galley(vertically_centred(field.min.x + frame.insets.left, field, frame.prefix->size()).min,
                       frame.prefix, theme.text_muted);
    }
    if (frame.suffix) {
        const float width = frame.suffix->size().x;
        // Mirrors the right reserve: in a valid field ending at 260 with a 20-wide suffix, 260 -
        // 20 - 20 - 8 = 212, the text's right edge. The maximum keeps a squeezed suffix off the
        // text.
        const float x = std::max(frame.text.max.x, field.max.x - frame.insets.eye - frame.insets.check - width - 8.0f);
        painter.galley(vertically_centred(x, field, frame.suffix->size()).min, frame.suffix, theme.text_muted);
    }
    // The reserve doubles as the flag: it is above zero only for a valid field that is not secret.
    if (frame.insets.check > 0.0f) {
        paint_icon(IconId::Check, painter, centred_rect({field.max.x - 12.0f, centre_y}, {13.5f, 13.5f}),
                   theme.success);
    }
}

}  // namespace veltrane::ui_kit
