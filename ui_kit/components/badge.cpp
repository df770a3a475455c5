/*
 * Measures a short text, reserves a pill around it and paints both in one theme colour, with the
 * fill and outline as faint versions of the text colour. The sizing and shift helpers work on
 * plain numbers, so show_badge only feeds them the laid-out text. The badge senses hover alone,
 * and it is described for accessibility even when it is not painted.
 */
#include "ui_kit/components/badge.h"

#include "ui_kit/controls/describe_control.h"
#include <algorithm>
#include <cmath>

#include "toolkit/ui/rect_ops.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

constexpr float kTextSize = 11.0f;
constexpr uint8_t kCornerRadius = 6;
constexpr uint8_t kFillAlpha = 20;
constexpr uint8_t kOutlineAlpha = 44;

// Replaces the colour's own alpha rather than scaling it.
toolkit::Color32 badge_with_alpha(toolkit::Color32 colour, uint8_t alpha) {
    return toolkit::Color32::from_unmultiplied(colour.r, colour.g, colour.b, alpha);
}

}  // namespace

// Neutral and any value outside the enum get the muted text colour. The callout takes its tones
// from here too.
toolkit::Color32 badge_colour(BadgeKind kind, const KitTheme& theme) {
    switch (kind) {
        case BadgeKind::Accent: return theme.accent_strong;
        case BadgeKind::Success: return theme.success;
        case BadgeKind::Warning: return theme.warning;
        case BadgeKind::Danger: return theme.danger;
        default: return theme.text_muted;
    }
}

toolkit::Vec2 badge_size(toolkit::Vec2 text_size) {
    // Rounding comes after the padding: a 31.2 by 13 text gives 46 by 20, and centring shares out
    // the spare 0.8 points.
    return {std::ceil(text_size.x + 14.0f), std::max(std::ceil(text_size.y + 6.0f), 20.0f)};
}

float badge_optical_shift(float text_height, float first_line_middle) {
    // With height 14 and a first line middle of 6 the text moves down 1. Two lines of 14 would ask
    // for 7, and the clamp holds that to 1.5.
    return std::clamp(text_height * 0.5f - first_line_middle, -1.5f, 1.5f);
}

toolkit::Response show_badge(toolkit::Ui& region, const BadgeSpec& spec) {
    const KitTheme theme = theme_for_ui(region);
    const toolkit::Color32 colour = badge_colour(spec.kind, theme);
    const toolkit::Painter painter = region.painter();
    const auto text = painter.layout_no_wrap(spec.text, toolkit::FontId{kTextSize, {}}, colour);
    const toolkit::Vec2 text_size = text->size();
    toolkit::Response response = region.allocate_exact_size(badge_size(text_size), toolkit::Sense::hover());

    const toolkit::Rect rect = response.rect;
    if (region.is_visible() && toolkit::rects_intersect(rect, region.clip_rect())) {
        painter.add(toolkit::RectShape{rect, toolkit::CornerRadius::same(kCornerRadius), badge_with_alpha(colour, kFillAlpha),
                                       toolkit::Stroke{1.0f, badge_with_alpha(colour, kOutlineAlpha)},
                                       toolkit::StrokeKind::Inside});
        const toolkit::Vec2 centre = toolkit::rect_center(rect);
        // A text without rows uses half its height, which makes the shift zero.
        const float first_line_middle = text->rows.empty() ? text_size.y * 0.5f : toolkit::rect_center(text->rows.front().rect).y;
        const float top = centre.y - text_size.y * 0.5f + badge_optical_shift(text_size.y, first_line_middle);
        painter.galley({centre.x - text_size.x * 0.5f, top}, text, colour);
    }

    describe_control(region, response.id, toolkit::AccessRole::Label, spec.text);
    return response;
}

}  // namespace veltrane::ui_kit
