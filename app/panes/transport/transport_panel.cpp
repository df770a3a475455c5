/*
 * Places the page's bars in toolkit panels. show_transport_panel sets up the top panel, whose body
 * callback runs transport_frame; that paints the recess and calls transport_content, which picks
 * the bar from view.live on each call. The status bar is handed straight to the kit.
 */
#include "app/panes/transport/transport_panel.h"

#include "app/panes/transport/toolbar.h"
#include "app/panes/transport/transport_bar.h"
#include "app/state/page_capture.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "toolkit/ui/panel.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {

namespace {

constexpr float kPanelSideMargin = 14.0f;
constexpr float kBarSpacing = 5.0f;
constexpr float kTransportBleed = 14.0f;

// The recessed panel behind the transport bar, 14 points wider on each side than the area, under the
// panel's content (`transport_content`).
void transport_frame(toolkit::Ui& ui, PageCapture capture) {
    const toolkit::Rect area = ui.max_rect();
    // The bleed equals the panel's side margin, so the recess reaches the panel's edges: in a
    // panel 800 wide the content spans 14 to 786 and the recess 0 to 800.
    const toolkit::Rect panel{{area.min.x - kTransportBleed, area.min.y}, {area.max.x + kTransportBleed, area.max.y}};
    const bool dark = ui_kit::theme_for_ui(ui).dark;
    // Painted before the content, which would otherwise be covered.
    studio_kit::paint_inset_panel(ui.ctx(), ui.painter(), panel, transport_fill(dark), 0);
    transport_content(ui, capture.view, capture.page, capture.actions);
}

}  // namespace

void transport_content(toolkit::Ui& area, const StudioView& view, PageState& page, UiActions& actions) {
    area.allocate_ui_with_layout(area.available_size(), toolkit::Layout::left_to_right(toolkit::Align::Center),
                                 [&](toolkit::Ui& row) {
                                     // Both bars start from this spacing; draw_transport_bar also
                                     // uses it as the gap in its width sums, so changing it shifts
                                     // when wide forms fit.
                                     row.set_item_spacing({kBarSpacing, row.item_spacing().y});
                                     if (view.live)
                                         draw_toolbar(row, view, page, actions);
                                     else
                                         draw_transport_bar(row, view, page, actions);
                                 });
}

void show_transport_panel(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions) {
    const bool dark = ui_kit::theme_for_ui(ui).dark;
    toolkit::Frame frame;
    frame.fill = transport_fill(dark);
    frame.inner_margin = {kPanelSideMargin, kPanelSideMargin, 0.0f, 0.0f};
    toolkit::TopBottomPanel panel;
    panel.side = toolkit::PanelSide::Top;
    panel.id = toolkit::WidgetId::from_text("vlt.transport");
    panel.exact_height = kTransportPanelHeight;
    panel.frame = frame;
    panel.show(ui.ctx(), [&](toolkit::Ui& body) { transport_frame(body, {view, page, actions}); });
}

toolkit::Response show_status_bar_panel(toolkit::Ui& ui, const StatusBarSpec& spec) {
    return ui_kit::show_status_bar(ui.ctx(), spec.status, toolkit::WidgetId::from_text(spec.id));
}

}  // namespace veltrane
