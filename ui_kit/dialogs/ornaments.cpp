/*
 * Sizes and paints a small tagged label and a thin rule. The label's width comes from a separate
 * function whose sums mirror the painter's horizontal steps, so the two must change together. Both
 * ornaments claim their space before testing visibility, which keeps the layout the same whether
 * or not they are painted.
 */
#include "ui_kit/dialogs/ornaments.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "base/numbers.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;

constexpr float kPillHeight = 22.0f;
constexpr uint8_t kPillRadius = 5;

// `colour` with its unmultiplied channels at `alpha`.
Color32 at_alpha(Color32 colour, float alpha) {
    // Works on the unmultiplied channels so that the colour's former alpha does not darken the
    // result. The alpha is on a 0 to 255 scale and is rounded, 37.8 becoming 38.
    const Color32 plain = unmultiplied_channels(colour);
    return colour_from_mixed(plain.r, plain.g, plain.b, saturating_cast<uint8_t>(std::round(alpha)));
}

}  // namespace

float tag_pill_width(float text_width, bool icon, bool dot) {
    // The 16 is 8 of padding at each side, and the dot's 29 adds its 13 step. Text 40 wide with
    // icon and dot gives 40 + 16 + 29 = 85; text 5 wide alone gives 21, raised to 28.
    return std::max(text_width + (icon ? 16.0f : 0.0f) + (dot ? 29.0f : 16.0f), 28.0f);
}

void show_tag_pill(toolkit::Ui& region, const KitTheme& theme, std::string_view text, const TagPillSpec& spec) {
    const Color32 e = icon_tone_colour(theme, spec.tone);
    const toolkit::Painter painter = region.painter();
    // The text is laid out before anything is allocated because the pill's width depends on it.
    const TextLayout layout = layout_text_line(painter, std::string(text), {11.0f, toolkit::monospace_family()});
    const bool icon = spec.icon != kNoIconId;
    const float width = tag_pill_width(layout->rect.width(), icon, spec.dot);
    const toolkit::Rect rect = region.allocate_exact_size({width, kPillHeight}, toolkit::Sense::hover()).rect;
    if (!region.is_visible()) return;

    const toolkit::CornerRadius corners = toolkit::CornerRadius::same(kPillRadius);
    const Color32 fill = mix_colours(theme.surface, e, theme.dark ? 0.15f : 0.09f);
    const Color32 outline = at_alpha(e, theme.dark ? 62.0f : 46.0f);
    painter.add(toolkit::RectShape{rect, corners, fill, {}, toolkit::StrokeKind::Inside});
    painter.add(toolkit::RectShape{rect, corners, Color32::transparent(), {1.0f, outline}, toolkit::StrokeKind::Inside});

    float x = rect.min.x + 8.0f;
    const float y = (rect.min.y + rect.max.y) * 0.5f;
    if (spec.dot) {
        // A phase that is not finite would spread through the cosine into the halo's radius and
        // alpha, so it counts as 0.
        const float phase = std::isfinite(spec.phase) ? spec.phase : 0.0f;
        // Runs smoothly from 0 at phase 0 to 1 at 0.5 and back. The halo's radius thus goes from
        // 3.0 to 4.4 and its alpha from about 38 to 84, while the inner dot stays at 2.3.
        const float s = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * phase);
        const Color32 halo = at_alpha(e, std::clamp((0.55f * s + 0.45f) * 84.0f, 0.0f, 255.0f));
        painter.add(toolkit::CircleShape{{x + 3.5f, y}, 1.4f * s + 3.0f, halo, {}});
        painter.add(toolkit::CircleShape{{x + 3.5f, y}, 2.3f, e, {}});
        x += 13.0f;
    }
    if (icon) {
        paint_icon(spec.icon, painter, {{x, y - 6.0f}, {x + 12.0f, y + 6.0f}}, e);
        // 12 for the icon and a gap of 4, the same 16 that the width function adds.
        x += 16.0f;
    }
    paint_text_layout(painter, x, y - layout->rect.height() * 0.5f, layout, theme.text);
}

void show_divider(toolkit::Ui& region, const KitTheme& theme) {
    const float width = std::max(region.available_size().x, 1.0f);
    const toolkit::Rect rect = region.allocate_exact_size({width, 1.0f}, toolkit::Sense::hover()).rect;
    if (region.is_visible()) region.painter().rect_filled(rect, toolkit::CornerRadius{}, theme.border);
}

}  // namespace veltrane::ui_kit
