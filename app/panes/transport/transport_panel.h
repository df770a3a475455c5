#pragma once
// The two panels of the standalone studio page that hold its bars: the 44-point transport panel under the
// title bar (the toolbar while live input runs, else the transport bar) and the 29-point status bar panel at
// the window's foot. Both are toolkit panels placed on the context of the region they are given. UI thread.

#include <string_view>

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/color.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/components/status_bar.h"

namespace veltrane {

inline constexpr float kTransportPanelHeight = 44.0f;

// The transport panel's fill, dark theme / light theme; the bars inside it are drawn on this colour.
constexpr toolkit::Color32 transport_fill(bool dark) {
    return dark ? toolkit::Color32::from_rgb(0x12, 0x15, 0x20) : toolkit::Color32::from_rgb(0xF1, 0xF0, 0xED);
}

// The panel "vlt.transport": 14-point side margins, its own fill, the transport frame inside.
void show_transport_panel(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions);

// The bar the transport panel holds, in `area`: the toolbar while live input runs, else the transport bar.
void transport_content(toolkit::Ui& area, const StudioView& view, PageState& page, UiActions& actions);

struct StatusBarSpec {
    std::string_view id;  // the page passes "veltrane-statusbar"
    ui_kit::StatusMessage status;
};

// The page's status bar: the kit's status line in a bottom panel under `spec.id`, 29 points high, margins
// 14 left and 12 right, the surface fill and a border line along its top. Returns the panel's response.
toolkit::Response show_status_bar_panel(toolkit::Ui& ui, const StatusBarSpec& spec);

}  // namespace veltrane
