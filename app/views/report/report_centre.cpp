/*
 * Draws the report page's centre in one pass: a header strip of fixed height, then a body in the
 * room left below it. The view picks one of three contents for the strip. The page state and the
 * view together pick either the comparison or the analysis for the body.
 */
#include "app/views/report/report_centre.h"

#include "app/shell/studio_state.h"
#include "app/views/plot/analysis_panel.h"
#include "app/views/report/assist_progress.h"
#include "app/views/report/assist_strip.h"
#include "app/views/report/comparison_panel.h"
#include "app/views/report/report_pieces.h"
#include "app/views/report/scene_strip.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

void draw_report_centre(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions) {
    const toolkit::Rect area = ui.available_rect();
    const toolkit::Rect strip = toolkit::Rect::from_min_size(area.min, {area.width(), kHeaderStripHeight});
    if (ui.is_visible()) {
        studio_kit::paint_inset_panel(ui.ctx(), ui.painter(), strip, studio_kit::rgb(0x20252B), 0);
    }
    // Order matters: an armed mix assist wins over proposals that are already there.
    if (view.mix_assist_armed) {
        draw_assist_progress(ui, view, strip, actions);
    } else if (view.proposals) {
        draw_assist_strip(ui, view, strip, view.proposal_selected.value_or(0), view.my_version, page, actions);
    } else {
        draw_scene_strip(ui, view, strip, actions);
    }

    const toolkit::Rect below{{area.min.x, strip.max.y}, area.max};
    toolkit::Ui body = ui.child(below, toolkit::Layout::top_down(toolkit::Align::Min), "report.body");
    // A comparison_shown flag left set without proposals falls through to the analysis.
    if (page.comparison_shown && view.proposals) {
        draw_comparison_panel(body, view, page, actions);
        return;
    }
    // Has to come before analysis_panel, which draws into this same body.
    if (view.proposals && view.my_version) body.disable();
    analysis_panel(body, view, page.stage_tabs, actions);
    if (ui.is_visible()) paint_analysis_frame(ui.painter(), below);
}

}  // namespace veltrane
