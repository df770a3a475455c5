#pragma once
// The kit menu bar of the title bar: the toolkit's menu bar (a row marked as a menu region with the bar
// flag, so the headings in it are top-level menu headings) plus the bar's navigation, kept in one
// `MenuBarState` per bar: while a menu is open, the pointer moving onto another heading opens that menu
// instead (the frame is run again so the new menu is measured before it shows); Left and Right on a
// focused heading move to the neighbouring heading and carry an open menu along; a switch onto a heading
// that turns out disabled is undone in the same frame. `show_menu_strip` sizes the bar from its labels and
// gives it the kit's bar style. UI thread only.

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "toolkit/ui/menu.h"
#include "ui_kit/menu/menu_records.h"
#include "ui_kit/theme/theme_lookup.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane::ui_kit {

inline constexpr float kMenuStripHeight = 28.0f;  // points

// The strip width for the heading labels: their widths in the Button font + 14 per label + 1 between
// labels; 0 for none.
float menu_strip_width(const toolkit::Ui& region, std::span<const std::string> labels);
// `start` plus the labels' one-line widths in the font.
float sum_text_widths(const toolkit::Ui& region, std::span<const std::string> labels, const toolkit::FontId& font,
                      float start);

// The toolkit's per-menu state of a popup: its open submenu item (stale when the menu was not shown in the
// previous pass).
std::optional<toolkit::WidgetId> take_open_submenu(toolkit::Context& ctx, toolkit::WidgetId popup);
void set_open_submenu(toolkit::Context& ctx, toolkit::WidgetId popup, std::optional<toolkit::WidgetId> item);
void clear_open_submenu(toolkit::Context& ctx, toolkit::WidgetId popup);
std::optional<toolkit::WidgetId> read_open_submenu(toolkit::Context& ctx, toolkit::WidgetId popup);
// Marks every menu of the chain of open submenus from `popup` shown in this pass and raises its layer.
void raise_menu_chain(toolkit::Context& ctx, toolkit::WidgetId popup);

namespace menu_detail {
struct BarPass {
    toolkit::WidgetId key;
    std::optional<toolkit::WidgetId> hovered{};
    BarOpenKind kind = BarOpenKind::None;
    std::optional<toolkit::WidgetId> previous{};    // the heading whose menu was open before a switch
    std::optional<toolkit::WidgetId> saved_item{};  // its open submenu
    std::optional<toolkit::WidgetId> focus_before{};  // the focus before a switch
};
BarPass begin_menu_bar(toolkit::Ui& bar);
void finish_menu_bar(toolkit::Ui& bar, const BarPass& pass);
}  // namespace menu_detail

// The bar across the region's width, at least one interaction height high; `content(Ui&)` draws the
// headings with `show_menu_popup` in order. Returns what the content returned.
template <typename F>
auto show_menu_bar(toolkit::Ui& region, std::function<void(toolkit::Style&)> style, F&& content) {
    return toolkit::menu_bar(
        region,
        [&](toolkit::Ui& bar) {
            const menu_detail::BarPass pass = menu_detail::begin_menu_bar(bar);
            auto result = toolkit::run_content(content, bar);
            menu_detail::finish_menu_bar(bar, pass);
            return result;
        },
        std::move(style));
}

// The title bar's menu strip: as wide as the labels need (at most the available width), 28 points high,
// the bar in the kit's bar style of the theme in force. Returns the strip's response.
template <typename F>
toolkit::Response show_menu_strip(toolkit::Ui& region, std::span<const std::string> labels, F&& content) {
    const float wanted = std::ceil(menu_strip_width(region, labels));
    const float available = region.available_size().x;
    const float width = std::isnan(available) ? wanted : std::isnan(wanted) ? available : std::min(available, wanted);
    const toolkit::Rect used = region.allocate_ui_with_layout(
        {width, kMenuStripHeight}, toolkit::Layout::left_to_right(toolkit::Align::Center), [&](toolkit::Ui& strip) {
            strip.set_min_width(width);
            strip.set_min_height(kMenuStripHeight);
            show_menu_bar(strip, menu_bar_style_from_theme(theme_for_ui(strip)), content);
        });
    return region.interact(used, region.id().child("menu-strip"), toolkit::Sense::hover());
}

}  // namespace veltrane::ui_kit
