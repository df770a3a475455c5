/*
 * Sizes a button from its texts, icons and metrics before anything is drawn. button_layout first
 * gets the metrics, because the label font depends on them, then lays out the texts, and last
 * hands their widths to measure_button. The result keeps both the laid-out texts and the part
 * widths, so painting reuses them instead of measuring again.
 */
#include "ui_kit/button/button_layout.h"

#include <algorithm>
#include <cmath>

#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane::ui_kit {

ButtonWidths measure_button(const toolkit::Ui& region, const ButtonParts& parts, const ControlMetrics& metrics,
                            float min_width, bool fill_width) {
    const float s = metrics.icon_box;
    const float p = metrics.padding_x;
    const float h = metrics.height;
    // The gap belongs to the icon's slot only beside a label; an icon on its own stays centred
    // between equal paddings.
    const float icon_width = parts.has_label ? s + kButtonIconGap : s;
    // Beside a label an icon brings its own air, so that side's padding shrinks.
    const float reduced_padding = std::max(p - 2.0f, 6.0f);

    ButtonWidths w;
    w.height = h;
    w.dot = parts.has_dot ? kButtonDotWidth : 0.0f;
    w.leading_icon = parts.has_leading_icon ? icon_width : 0.0f;
    w.trailing_icon = parts.has_trailing_icon ? icon_width : 0.0f;
    w.shortcut = parts.has_shortcut ? parts.shortcut_width + kButtonShortcutGap : 0.0f;
    // At medium size 12 becomes 10, at small size 9 becomes 7. Only an icon beside a label shrinks
    // its side; a dot leaves the padding alone.
    w.left_padding = parts.has_label && parts.has_leading_icon ? reduced_padding : p;
    w.right_padding = parts.has_label && parts.has_trailing_icon ? reduced_padding : p;
    w.content = w.dot + w.leading_icon + parts.label_width + w.shortcut + w.trailing_icon;
    if (fill_width) {
        const float available = region.available_size().x;
        // The label is not considered, so a narrow region can make the button smaller than its
        // content, and painting then clips the label.
        w.width = std::isnan(available) ? h : std::max(h, available);
    } else {
        const float sum = w.content + w.left_padding + w.right_padding;
        // For height 28 and minimum 60, a sum of 50 gives 60, a sum of 80 gives 80 and a NaN sum
        // gives 60.
        w.width = std::isnan(sum) ? std::max(h, min_width) : std::max(h, std::max(min_width, sum));
    }
    return w;
}

toolkit::FontId button_font(const ButtonSpec& spec, const toolkit::Ui& region, const ControlMetrics& metrics) {
    // A font given in the spec is used whole, including its own size, so the metrics' text size
    // has no effect on it.
    if (spec.font) return *spec.font;
    toolkit::FontId font = region.style().text_font(toolkit::TextStyle::Button);
    font.size = metrics.text_size;
    return font;
}

ButtonLayout button_layout(const ButtonSpec& spec, const toolkit::Ui& region, const KitTheme& theme,
                           toolkit::Color32 content_colour) {
    ButtonLayout layout;
    layout.metrics = control_metrics(spec.size, theme, has_square_corners(region.style()));
    const toolkit::Painter painter = region.painter();
    layout.label = painter.layout_no_wrap(spec.label, button_font(spec, region, layout.metrics), content_colour);
    ButtonParts parts;
    parts.has_label = !spec.label.empty();
    parts.has_dot = spec.dot != ButtonDot::None;
    parts.has_leading_icon = spec.leading_icon.has_value();
    parts.has_trailing_icon = spec.trailing_icon.has_value();
    parts.label_width = layout.label->rect.width();
    // Without a shortcut the layout's pointer stays null, which is what painting checks before
    // drawing a hint.
    if (spec.shortcut) {
        // The hint ignores a font set in the spec.
        toolkit::FontId hint_font = region.style().text_font(toolkit::TextStyle::Button);
        hint_font.size = kControlHintTextSize;
        layout.shortcut = painter.layout_no_wrap(shortcut_label(active_language(region.ctx()), *spec.shortcut), hint_font, content_colour);
        parts.has_shortcut = true;
        parts.shortcut_width = layout.shortcut->rect.width();
    }
    layout.widths = measure_button(region, parts, layout.metrics, spec.min_width, spec.fill_width);
    return layout;
}

}  // namespace veltrane::ui_kit
