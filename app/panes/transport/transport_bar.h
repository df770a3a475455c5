#pragma once
// The transport bar under the standalone window's title bar: play or pause, stop and loop, the timeline
// with its readout and passage chips, and the listen controls. Drawn every frame from the studio view;
// every request leaves as a `UiAction`. The row fits its optional wide forms to the width it has. UI thread.

#include <array>
#include <string>

#include "app/panes/transport/fit_optional_widths.h"
#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/listen/listen_chips.h"
#include "toolkit/color.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane {

// One transport button as the view shows it now.
struct TransportButton {
    std::string label;  // also the tooltip and accessible name
    ui_kit::IconId icon;
    float min_width;
    toolkit::Color32 accent;
    toolkit::Color32 fill;
    toolkit::Color32 glyph;
    bool selected;
    UiAction action;
};

// Play or Pause, Stop and Loop, in drawing order, in the theme's accents.
std::array<TransportButton, 3> transport_buttons(const StudioView& view, bool dark);

// The five optional elements of the transport row (passage chips, Match level, Bypass, listen mode, gain
// badge) measured in `row`, whose item spacing is the row's S, with the row's listen chips.
std::array<OptionalWidth, 5> transport_optional_widths(const toolkit::Ui& row, const StudioView& view,
                                                       const ListenChips& chips);

// Allocates 7 × 18 points and draws a vertical line down its middle.
void paint_bar_separator(toolkit::Ui& row);

// The transport row in `row`, whose horizontal item spacing is the bar's spacing S.
void draw_transport_bar(toolkit::Ui& row, const StudioView& view, PageState& page, UiActions& actions);

}  // namespace veltrane
