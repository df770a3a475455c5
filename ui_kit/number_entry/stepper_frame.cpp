/*
 * Draws the stepper's frame into shape slots that were reserved earlier, so that text painted in
 * between stays on top. Reserve the slots first, draw the editor, then paint the frame with the
 * responses of the buttons and the editor. That last step turns focus into an animated amount and
 * hands it to the shape painter, which derives the colours from it and fills the slots. The icons
 * bypass the slots and are painted directly, so they lie over the hover fills.
 */
#include "ui_kit/number_entry/stepper_frame.h"

#include <algorithm>
#include <cmath>

#include "ui_kit/animation/transition.h"
#include "ui_kit/icons/paint_icon.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

constexpr float kIconSize = 12.5f;
constexpr float kSeparatorInset = 5.0f;
constexpr float kHaloWidth = 3.0f;
constexpr float kHaloGap = 1.5f;
constexpr float kHaloMaxAlpha = 38.0f;
constexpr float kFaintIcon = 0.35f;


toolkit::Rect centred_square(const toolkit::Rect& rect, float side) {
    const toolkit::Vec2 centre{(rect.min.x + rect.max.x) / 2.0f, (rect.min.y + rect.max.y) / 2.0f};
    return {{centre.x - side / 2.0f, centre.y - side / 2.0f}, {centre.x + side / 2.0f, centre.y + side / 2.0f}};
}

toolkit::Shape filled(const toolkit::Rect& rect, toolkit::CornerRadius radius, toolkit::Color32 fill) {
    return toolkit::RectShape{rect, radius, fill, {}, toolkit::StrokeKind::Inside};
}

toolkit::Shape stroked(const toolkit::Rect& rect, toolkit::CornerRadius radius, toolkit::Stroke stroke,
                       toolkit::StrokeKind kind) {
    return toolkit::RectShape{rect, radius, toolkit::Color32::transparent(), stroke, kind};
}

// Replaces the alpha instead of scaling it: the colour is first taken back to its unmultiplied
// channels, or the old alpha would still darken the result.
toolkit::Color32 with_alpha(toolkit::Color32 colour, uint8_t alpha) {
    const toolkit::Color32 plain = unmultiplied_channels(colour);
    return colour_from_mixed(plain.r, plain.g, plain.b, alpha);
}

// Keyboard focus on a button fills it just as the pointer does; a disabled button gets no fill in
// either case.
bool shows_hover(bool enabled, const toolkit::Response& response) {
    return enabled && (response.hovered || response.has_focus);
}

// Unlike the hover fill, the icon brightens for the pointer only, not for focus.
toolkit::Color32 icon_colour(const KitTheme& theme, bool enabled, const toolkit::Response& response) {
    if (!enabled) return toolkit::scale_colour(theme.text_muted, kFaintIcon);
    return response.hovered ? theme.text : theme.text_muted;
}

}  // namespace

// Slots are reserved in stacking order, lowest first, so the indices used when painting must keep
// the order given for StepperFrameSlot.
StepperFrameSlot reserve_stepper_frame_slot(const toolkit::Painter& painter) {
    StepperFrameSlot slot;
    for (toolkit::ShapeSlot& place : slot) place = painter.reserve_slot();
    return slot;
}

void paint_stepper_shapes(const toolkit::Painter& painter, const StepperFrameParts& parts, const KitTheme& theme,
                          const StepperFrameSlot& slot, const StepperFocus& focus, const toolkit::Response& decrease,
                          const toolkit::Response& increase) {
    const float t = focus.amount;
    const toolkit::Color32 fill = !focus.region_enabled ? theme.surface
                                  : theme.dark          ? mix_colours(theme.background, theme.surface, 0.34f)
                                                        : theme.raised;
    // The inner mix is the edge at rest; the outer one moves it toward the accent as t goes from 0
    // to 1.
    const toolkit::Color32 edge =
        mix_colours(mix_colours(fill, theme.border, theme.dark ? 0.45f : 0.55f), theme.accent, t);
    // The width follows the focus flag and switches at once, while the colour and the halo follow
    // the fading amount.
    const float edge_width = focus.focused ? 1.5f : 1.0f;
    const uint8_t r = parts.corner_radius;

    if (t > 0.02f && focus.region_enabled) {
        // The halo's opacity grows with the fade: t = 0.5 gives 19 of at most 38.
        const auto halo_alpha = static_cast<uint8_t>(std::lround(t * kHaloMaxAlpha));
        // r + 2 is computed as an int and capped, because 254 + 2 would wrap to 0 in a uint8_t and
        // give the halo square corners.
        const auto halo_radius = static_cast<uint8_t>(std::min(255, r + 2));
        // The stroke lies outside a rect grown by 1.5, so the halo covers the ring from 1.5 to 4.5
        // beyond the frame.
        painter.set_slot(slot[0], stroked(toolkit::expand_rect(parts.frame, kHaloGap), toolkit::CornerRadius::same(halo_radius),
                                          {kHaloWidth, with_alpha(edge, halo_alpha)}, toolkit::StrokeKind::Outside));
    }
    painter.set_slot(slot[1], filled(parts.frame, toolkit::CornerRadius::same(r), fill));
    if (shows_hover(parts.decrease_enabled, decrease)) {
        painter.set_slot(slot[2], filled(toolkit::expand_rect(parts.decrease, -1.0f), {r, 0, r, 0}, theme.hover_fill));
    }
    if (shows_hover(parts.increase_enabled, increase)) {
        painter.set_slot(slot[3], filled(toolkit::expand_rect(parts.increase, -1.0f), {0, r, 0, r}, theme.hover_fill));
    }
    const toolkit::Stroke separator{1.0f, mix_colours(fill, theme.border, 0.32f)};
    const float top = parts.frame.min.y + kSeparatorInset;
    const float bottom = parts.frame.max.y - kSeparatorInset;
    // The separators stand on the buttons' inner edges, the right one of decrease and the left one
    // of increase, and stop 5 short of the frame at top and bottom.
    for (const auto& [place, x] : {std::pair{slot[4], parts.decrease.max.x}, std::pair{slot[5], parts.increase.min.x}}) {
        painter.set_slot(place, toolkit::SegmentShape{{x, top}, {x, bottom}, separator});
    }
    painter.set_slot(slot[6], stroked(parts.frame, toolkit::CornerRadius::same(r), {edge_width, edge},
                                      toolkit::StrokeKind::Inside));

    paint_icon(IconId::Minus, painter, centred_square(parts.decrease, kIconSize),
               icon_colour(theme, parts.decrease_enabled, decrease));
    paint_icon(IconId::Plus, painter, centred_square(parts.increase, kIconSize),
               icon_colour(theme, parts.increase_enabled, increase));
}

void paint_stepper_frame(toolkit::Ui& ui, const StepperFrameParts& parts, const KitTheme& theme,
                         const StepperFrameSlot& slot, const toolkit::Response& decrease,
                         const toolkit::Response& increase, const toolkit::Response& editor) {
    const bool region_enabled = ui.is_enabled();
    // Focus on any of the three parts lights the whole frame, but each counts only while it is
    // enabled.
    const bool focused = (region_enabled && editor.has_focus) || (parts.decrease_enabled && decrease.has_focus) ||
                         (parts.increase_enabled && increase.has_focus);
    const float t = animate(ui.ctx(), ui.id().child("focus"), focused ? 1.0f : 0.0f, kFocusDuration,
                            Easing::EaseOutCubic, theme.reduce_motion, true)
                        .value;
    paint_stepper_shapes(ui.painter(), parts, theme, slot, {t, focused, region_enabled}, decrease, increase);
}

}  // namespace veltrane::ui_kit
