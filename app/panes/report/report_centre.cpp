/*
 * Draws the report centre in two steps, the header strip and then the body below it. The strip
 * runs first and may change the page's comparison flag, which is read afterwards, so a toggle
 * shows in the same frame. The strip has a dark theme of its own, while the body keeps the
 * surrounding one.
 */
#include "app/panes/report/report_centre.h"

#include <memory>

#include "app/panes/plot/analysis_panel.h"
#include "app/panes/report/assist_strip.h"
#include "app/panes/report/comparison_panel.h"
#include "app/panes/report/report_pieces.h"
#include "app/panes/report/scene_strip.h"
#include "app/state/page_state.h"
#include "app/state/studio_palette.h"
#include "app/views/common/assist_progress.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/theme_lookup.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane {

void draw_report_centre(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions) {
    const toolkit::Rect area = ui.available_rect();
    const toolkit::Rect strip = toolkit::Rect::from_min_size(area.min, {area.width(), kHeaderStripHeight});
    if (ui.is_visible()) {
        studio_kit::paint_inset_panel(ui.ctx(), ui.painter(), strip, studio_kit::rgb(0x20252B), 0);
    }
    // The strip's panel is dark in either theme: its buttons and texts draw in the studio's dark palette.
    const ui_kit::KitTheme header_theme = build_studio_palette(true);
    // The dark visuals go into a copy of the style, so the body, which is created from the outer
    // region, is not affected.
    auto header_style = std::make_shared<toolkit::Style>(ui.style());
    ui_kit::apply_theme_visuals(header_theme, *header_style, false);
    toolkit::Ui header = ui.child(strip, toolkit::Layout::left_to_right(toolkit::Align::Center), "report.header");
    ui_kit::with_scoped_theme(header, header_theme, header_style, [&](toolkit::Ui& themed) {
        themed.set_style(header_style);
        // An armed Mix Assist comes before an open proposals session when both are set.
        if (view.mix_assist_armed) {
            draw_assist_progress(themed, view, strip, actions);
        } else if (view.proposals) {
            draw_assist_strip(themed, view, strip, view.proposal_selected.value_or(0), view.my_version, page, actions);
        } else {
            draw_scene_strip(themed, view, strip, actions);
        }
    });

    const toolkit::Rect below{{area.min.x, strip.max.y}, area.max};
    toolkit::Ui body = ui.child(below, toolkit::Layout::top_down(toolkit::Align::Min), "report.body");
    // The flag can outlast the session, so the proposals are tested too; without them the analysis
    // panel is drawn.
    if (page.comparison_shown && view.proposals) {
        draw_comparison_panel(body, view, page, actions);
        return;
    }
    // Within a session the analysis panel is disabled while the user's own version is chosen. This
    // must precede the panel's drawing to affect it.
    if (view.proposals && view.my_version) body.disable();
    analysis_panel(body, view, page.stage_tabs, actions);
    // Painted last so that the edge shading lies over the panel.
    if (ui.is_visible()) paint_analysis_frame(ui.painter(), below);
}

}  // namespace veltrane
