#pragma once
// Stand-ins for the studio page's panes that are still being built, each under the name its real view will
// carry, so the page runs whole meanwhile. A stand-in draws an outlined, labelled rectangle over its area,
// or keeps the little the program already needs (the transport buttons, the status lines, the failure
// text). Each one is deleted when its real view arrives; nothing else refers to this file's internals.
// UI thread.

#include <string>

#include "app/shell/studio_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// The page's status bar: a bottom panel of its own id with two texts.
struct StatusBarSpec {
    toolkit::WidgetId id = toolkit::WidgetId::from_text("veltrane-statusbar");
    std::string status;
    std::string detail;
};

// The real transport panel and toolbar take these places: the 44-point top panel "vlt.transport" (its
// body runs `transport_frame`), the transport bar inside it, and the toolbar row (during live input and in
// the plug-in editor's title bar).
void show_transport_panel(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions);
void draw_transport_bar(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions);
void draw_toolbar(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions);

// The real status bar panel takes this place.
toolkit::Response show_status_bar_panel(toolkit::Ui& ui, const StatusBarSpec& spec);

// The meter column and the report centre take these places.
UiActions meter_column(toolkit::Ui& ui, const StudioView& view, PageState& page);
void draw_report_centre(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions);

}  // namespace veltrane
