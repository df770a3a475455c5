/*
 * Draws just one page per call, chosen by the selected stage tab, and gives it the whole available
 * rectangle. Edits leave through the action list; of the pages, the spectrum page alone receives
 * the tab state itself.
 */
#include "app/panes/plot/analysis_panel.h"

#include "app/panes/plot/dynamics_page.h"
#include "app/panes/plot/spectrum_page.h"
#include "app/state/stage_tab_state.h"
#include "app/views/colour/colour_view.h"
#include "app/views/field/stereo_field_view.h"
#include "app/views/meters/phase_display.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

namespace {
constexpr uint8_t kColourTab = 3;
}  // namespace

void analysis_panel(toolkit::Ui& ui, const StudioView& view, StageTabState& tabs, UiActions& actions) {
    const toolkit::Rect rect = ui.available_rect();
    // Written as a negated test so that a NaN width or height returns as well; exactly 80 × 100
    // still draws.
    if (!(rect.width() >= kAnalysisPanelMinWidth && rect.height() >= kAnalysisPanelMinHeight)) return;
    switch (tabs.selected) {
        case kDynamicsTab:
        case kLimitTab:
            dynamics_page(ui, view, rect, tabs.selected, actions);
            return;
        case kImageTab: {
            const PhaseDisplayState phase = phase_meter_state(ui, view);
            stereo_field_view(ui, view, rect, actions, phase);
            return;
        }
        case kColourTab:
            colour_view(ui, view, rect, actions);
            return;
        default:
            spectrum_page(ui, view, rect, tabs, actions);
            return;
    }
}

}  // namespace veltrane
