#pragma once
// The studio toolbar: under the title bar while live input runs, and in the plug-in editor's title bar.
// Stop (live input only), the preset library switch, Undo and Redo, Save preset (library hidden), then
// Reference, Match tone (with a reference) and the listen controls, whose wide forms are fitted to the
// width left. It changes only the page's library-hidden flag itself; every other request leaves as a
// `UiAction`. UI thread; keeps nothing.

#include <array>

#include "app/panes/transport/fit_optional_widths.h"
#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/listen/listen_chips.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// The six optional elements after the second separator (Match level, Bypass, listen mode, Reference,
// Match tone, gain badge) measured in `row`, whose item spacing is the toolbar's, with the row's listen chips.
std::array<OptionalWidth, 6> toolbar_optional_widths(const toolkit::Ui& row, const StudioView& view,
                                                     const ListenChips& chips);

void draw_toolbar(toolkit::Ui& row, const StudioView& view, PageState& page, UiActions& actions);

}  // namespace veltrane
