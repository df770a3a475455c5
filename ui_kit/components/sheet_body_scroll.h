#pragma once
// The scrolling body of every sheet: a fixed width and spacing, and a vertical scroll area the sheet
// gives a maximum height, so a long body scrolls instead of pushing the sheet's footer off the screen.
// A short body keeps its own height with no bar. The offset is kept per sheet id.

#include <string_view>

#include "toolkit/ui/scroll_area.h"

namespace veltrane::ui_kit {

// The salt of the body's scroll area under the sheet id.
inline constexpr std::string_view kSheetBodyScrollSalt = "dk-body-scroll";

// Runs `content` in the sheet body; returns the scroll area's output holding the content's result.
// A width of 0 or less leaves the region's minimum width alone but still caps its maximum width.
template <typename F>
auto sheet_body_scroll(toolkit::Ui& region, toolkit::Vec2 item_spacing, float width, toolkit::WidgetId sheet_id,
                       float max_height, F&& content) {
    region.set_item_spacing(item_spacing);
    if (width > 0.0f) region.set_min_width(width);
    region.set_max_width(width);
    toolkit::ScrollArea area;
    area.id_salt = sheet_id.child(kSheetBodyScrollSalt);
    area.max_height = max_height;
    area.min_scrolled_height = 0.0f;
    return area.show(region, std::forward<F>(content));
}

}  // namespace veltrane::ui_kit
