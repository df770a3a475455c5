/*
 * Builds the pane in one pass per call: background, tab strip, then plate and page body. The strip
 * runs before the page because it may change `tabs`, and the selected tab picks the layout, the
 * style and the power state. Strip and body push into the same list, which is returned.
 */
#include "app/panes/controls_pane/controls_pane.h"

#include "app/panes/controls_pane/stage_page.h"
#include "app/state/studio_view.h"
#include "app/views/common/controls/dial_colours.h"
#include "app/views/common/controls/stage_layout.h"
#include "app/views/common/controls/stage_style.h"
#include "app/views/common/controls/tab_strip.h"
#include "app/views/plate/draw_plate.h"
#include "toolkit/paint/painter.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {

UiActions controls_pane(toolkit::Ui& ui, const StudioView& view, StageTabState& tabs) {
    UiActions actions;
    const bool dark = ui_kit::theme_for_ui(ui).dark;
    ui.painter().rect_filled(ui.max_rect(), {}, studio_colour(dark, StudioColour::panel));
    const toolkit::Rect area = ui.max_rect();
    const toolkit::Rect strip = stage_tab_strip(ui, view, tabs, actions);

    // The page follows a click of this frame at once.
    const uint8_t tab = tabs.selected <= kOverviewTab ? tabs.selected : kOverviewTab;
    const StageLayout layout = stage_layout({{area.min.x, strip.max.y}, area.max}, tab);
    const StageStyle style = stage_style(tab);
    // The plate comes before the body, so the dials are painted over it.
    draw_plate(ui, view, layout, style);
    const bool power = tab_stage_on(view, tab);
    with_scoped_stage_theme(ui, stage_theme(style),
                            [&](toolkit::Ui& page) { stage_body(page, layout, view, actions, power, style); });
    return actions;
}

}  // namespace veltrane
