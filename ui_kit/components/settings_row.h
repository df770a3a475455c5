#pragma once
// The settings row: an optional icon, a label and an optional description beside the caller's control
// (a select, a toggle, a number field, a button). On a wide surface the label column sits at the left
// and the control at the right edge of the same row, vertically centred; below 440 points (300 without a
// description) the control moves under the label, right-aligned. The control runs exactly once per frame
// and its value is handed back. Nothing is kept in memory. UI thread only.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/check.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/kit_theme.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {

// Row widths below which the row stacks, with and without a description.
inline constexpr float kSettingsStackWidthDescribed = 440.0f;
inline constexpr float kSettingsStackWidthPlain = 300.0f;

// Whether a row with `available` points of width lays its control under the label.
bool settings_row_stacks(float available, bool has_description);

// The height in points the label column needs at `width`: the 13-point label and the 11-point
// description (2 apart) wrapped at the text width (the width less the 26-point icon column, at least 40);
// at least 24 with an icon.
float measure_settings_label(toolkit::Ui& region, const KitTheme& theme, IconId icon, const std::string& label,
                             const std::optional<std::string>& description, float width);

// The label column at `width`: icon, label and description.
toolkit::Response settings_row_label(toolkit::Ui& region, const KitTheme& theme, IconId icon, const std::string& label,
                                     const std::optional<std::string>& description, float width);

// A 1-point strip across the available width with a faint line in its middle.
void settings_divider(toolkit::Ui& region);

namespace settings_row_detail {
// The label's space in a side-by-side row: the gap beside the control that makes 12 points with the
// layout's own spacing, and the row's height.
float control_gap(const toolkit::Ui& row);
float side_by_side_height(toolkit::Ui& region, const KitTheme& theme, IconId icon, const std::string& label,
                          const std::optional<std::string>& description, float row_width);
float control_row_height(const toolkit::Ui& region);
}  // namespace settings_row_detail

// One row; returns the row's response and what the control returned (std::monostate for nothing).
template <typename F>
auto show_settings_row(toolkit::Ui& region, IconId icon, const std::string& label,
                       const std::optional<std::string>& description, F&& control) {
    using Value = decltype(toolkit::run_content(control, region));
    const KitTheme theme = theme_for_ui(region);
    std::optional<Value> value;
    toolkit::Rect used;
    if (!settings_row_stacks(region.available_size().x, description.has_value())) {
        const float row_width = std::max(region.available_size().x, 120.0f);
        const float row_height =
            settings_row_detail::side_by_side_height(region, theme, icon, label, description, row_width);
        used = region.allocate_ui_with_layout({row_width, row_height}, toolkit::Layout::right_to_left(),
                                              [&](toolkit::Ui& row) {
                                                  row.set_min_height(row_height);
                                                  value.emplace(toolkit::run_content(control, row));
                                                  row.add_space(settings_row_detail::control_gap(row));
                                                  settings_row_label(row, theme, icon, label, description,
                                                                     std::max(row.available_size().x, 60.0f));
                                              });
    } else {
        used = region.allocate_ui_with_layout(region.available_size(), toolkit::Layout::top_down(), [&](toolkit::Ui& column) {
            column.set_item_spacing({column.item_spacing().x, 0.0f});
            settings_row_label(column, theme, icon, label, description, column.available_size().x);
            column.add_space(8.0f);
            const float height = settings_row_detail::control_row_height(column);
            const float width = column.available_size().x;
            column.allocate_ui_with_layout({width, height}, toolkit::Layout::right_to_left(), [&](toolkit::Ui& row) {
                row.set_min_width(width);
                row.set_min_height(height);
                value.emplace(toolkit::run_content(control, row));
            });
        });
    }
    VELTRANE_CHECK_MSG(value.has_value(), "the control row always runs");
    const toolkit::Response response = region.interact(used, region.take_auto_id(), toolkit::Sense::hover());
    return std::pair<toolkit::Response, Value>(response, std::move(*value));
}

}  // namespace veltrane::ui_kit
