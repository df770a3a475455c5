/*
 * Builds the layers between a sheet's presenter and its contents, each function preparing a region
 * and then running the caller's content in it. The panel and the close button fade separately, so
 * both take the same entrance opacity.
 */
#include "ui_kit/dialogs/sheet_surfaces.h"

#include <algorithm>

#include "ui_kit/dialogs/sheet_chrome.h"

namespace veltrane::ui_kit {

using toolkit::Align;
using toolkit::Layout;
using toolkit::Ui;

void apply_entrance_opacity(Ui& region, float entrance_opacity) { region.set_opacity(entrance_opacity); }

void sheet_panel_content(Ui& region, float entrance_opacity, toolkit::Color32 fill, RegionContent content) {
    // Set before the frame is shown, so that the fill fades together with the content.
    apply_entrance_opacity(region, entrance_opacity);
    toolkit::Frame panel;
    panel.fill = fill;
    panel.corner_radius = toolkit::CornerRadius::same(kSheetCornerRadius);
    panel.show(region, content);
}

void close_button_content(Ui& region, float entrance_opacity, const toolkit::Rect& panel, RegionContent content) {
    apply_entrance_opacity(region, entrance_opacity);
    sheet_corner_slot(region, panel, content);
}

void sheet_header_row(Ui& region, const KitTheme& theme, const SheetHeaderRowSpec& spec,
                      ContentRef<void(Ui&, float)> text_column, RegionContent trailing) {
    set_horizontal_spacing(region, 12.0f);
    show_icon_tile(region, theme, spec.icon, {.side = 38.0f, .tone = spec.tone});
    // The icon tile takes 38 points and 50 more are held back: a width of 520 leaves 432 for text,
    // or 394 with the extra region.
    const float text_width = std::max(spec.width - 38.0f - 50.0f - (spec.extra ? 38.0f : 0.0f), 60.0f);
    region.with_layout(Layout::top_down(Align::Min), [&](Ui& column) { text_column(column, text_width); });
    if (spec.extra) region.with_layout(Layout::right_to_left(Align::Min), trailing);
}

void detail_panel_content(Ui& region, RegionContent row) {
    const float width = std::max(region.available_size().x, 180.0f);
    // Both ways: the region may be narrower than the panel's minimum, which widens it.
    toolkit::Rect rect = region.max_rect();
    // The edge where the layout starts stays put and the other one moves: a region from x = 20 to
    // 170 becomes 20 to 200, or -10 to 170 when right-to-left.
    if (region.layout().prefers_right_to_left()) rect.min.x = rect.max.x - width;
    else rect.max.x = rect.min.x + width;
    region.set_max_rect(rect);
    region.set_min_width(width);
    top_aligned_row(region, row);
}

}  // namespace veltrane::ui_kit
