/*
 * Measures and draws the label column of a settings row, and supplies the width and height rules
 * for the row around it. Measuring and drawing share one wrap width and one text height
 * calculation, so the space reserved matches the text laid out at that width. The row template
 * first asks whether to stack, then takes a height from here, and draws the label column inside
 * the region it allocated.
 */
#include "ui_kit/components/settings_row.h"

#include <algorithm>
#include <cmath>

#include "toolkit/color.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/components/field_frame.h"
#include "ui_kit/icons/paint_icon.h"

namespace veltrane::ui_kit {

using toolkit::Ui;

namespace {

constexpr float kRowLabelSize = 13.0f;
constexpr float kDescriptionSize = 11.0f;
constexpr float kIconColumn = 26.0f;  // the 16-point icon slot and the 10 points after it

bool row_has_icon(IconId icon) { return static_cast<uint8_t>(icon) != kNoIcon; }

// The floor of 40 holds with or without an icon: an icon row 60 wide leaves 34 for text, which
// then wraps at 40.
float text_width(IconId icon, float width) { return std::max(row_has_icon(icon) ? width - kIconColumn : width, 40.0f); }

float wrapped_height(const Ui& region, const std::string& text, float size, float width) {
    toolkit::FontId font = region.style().text_font(toolkit::TextStyle::Body);
    font.size = size;
    return region.painter().layout(toolkit::LayoutJob::simple(text, font, {}, width))->size().y;
}

// The label and the description under it, wrapped at the text width.
float texts_height(const Ui& region, const std::string& label, const std::optional<std::string>& description, float wrap) {
    float total = wrapped_height(region, label, kRowLabelSize, wrap);
    // These 2 points must equal the vertical item spacing that settings_row_label sets between its
    // two labels, or the reserved and drawn heights drift apart.
    if (description) total += wrapped_height(region, *description, kDescriptionSize, wrap) + 2.0f;
    return total;
}

}  // namespace

bool settings_row_stacks(float available, bool has_description) {
    // The limit itself stays side by side: with a description, 439 stacks and 440 does not.
    return available < (has_description ? kSettingsStackWidthDescribed : kSettingsStackWidthPlain);
}

float measure_settings_label(Ui& region, const KitTheme& /*theme*/, IconId icon, const std::string& label,
                             const std::optional<std::string>& description, float width) {
    const float total = texts_height(region, label, description, text_width(icon, width));
    return row_has_icon(icon) ? std::max(total, 24.0f) : total;
}

toolkit::Response settings_row_label(Ui& region, const KitTheme& theme, IconId icon, const std::string& label,
                                     const std::optional<std::string>& description, float width) {
    const float wrap = text_width(icon, width);
    const float height = measure_settings_label(region, theme, icon, label, description, width);
    const toolkit::Rect used =
        region.allocate_ui_with_layout({width, height}, toolkit::Layout::left_to_right(), [&](Ui& row) {
            // This spacing of 10 and the 16-point slot add up to kIconColumn, so changing one
            // alone makes the wrap width wrong.
            row.set_item_spacing({10.0f, row.item_spacing().y});
            if (row_has_icon(icon)) {
                // The slot is taken even when the row is not visible, so scrolling out of view
                // does not shift the layout.
                const toolkit::Rect slot = row.allocate_space({16.0f, 16.0f});
                if (row.is_visible()) {
                    paint_icon(icon, row.painter(), centred_rect(toolkit::rect_center(slot), {15.0f, 15.0f}),
                               theme.accent_strong);
                }
            }
            // The texts are centred beside the icon when the icon makes the column higher than they are.
            const float texts = texts_height(row, label, description, wrap);
            row.allocate_ui_with_layout({wrap, texts}, toolkit::Layout::top_down(), [&](Ui& column) {
                // Equal minimum and maximum widths make the labels wrap where texts_height
                // measured them, and keep the column full width for short text.
                column.set_min_width(wrap);
                column.set_max_width(wrap);
                column.set_item_spacing({column.item_spacing().x, 2.0f});
                toolkit::Label(label).wrapped(true).sized(kRowLabelSize).coloured(theme.text).show(column);
                if (description) {
                    toolkit::Label(*description).wrapped(true).sized(kDescriptionSize).coloured(theme.text_muted).show(column);
                }
            });
        });
    return region.interact(used, region.take_auto_id(), toolkit::Sense::hover());
}

void settings_divider(Ui& region) {
    // Space is allocated before the visibility test, so a hidden divider still takes its point of
    // height.
    const toolkit::Rect strip = region.allocate_space({region.available_size().x, 1.0f});
    if (!region.is_visible()) return;
    const float y = (strip.min.y + strip.max.y) * 0.5f;
    region.painter().line_segment({strip.min.x, y}, {strip.max.x, y},
                                  {1.0f, toolkit::linear_scale_colour(theme_for_ui(region).border, 0.55f)});
}

namespace settings_row_detail {

// Rounded to 1/32 point and never negative: a spacing of 8 gives 4, a spacing of 16 gives 0.
float control_gap(const Ui& row) { return std::round(std::max(12.0f - row.item_spacing().x, 0.0f) * 32.0f) / 32.0f; }

float side_by_side_height(Ui& region, const KitTheme& theme, IconId icon, const std::string& label,
                          const std::optional<std::string>& description, float row_width) {
    // The height is needed before the control has run and shown its width, so the label's share is
    // estimated: 240 for a row of 500, and 120 rather than 96 for a row of 200.
    const float measured =
        measure_settings_label(region, theme, icon, label, description, std::max(0.48f * row_width, 120.0f));
    return std::max({measured, region.style().spacing.interact_size.y, 28.0f});
}

float control_row_height(const Ui& region) { return std::max(region.style().spacing.interact_size.y, 32.0f); }

}  // namespace settings_row_detail

}  // namespace veltrane::ui_kit
