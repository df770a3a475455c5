#pragma once
// The listen controls as the toolbar and the transport bar place them: the listen-mode chip with its mode
// popup, Bypass, Match level and the badge with the gain that loudness matching applies. Each chip takes
// its full form (a 28-point icon chip) or its compact form (a labelled chip) as the bar's fitting chose.
// Clicks queue studio commands; nothing is kept but the toolkit's popup state. UI thread.

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/listen/listen_chips.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// Which chips show their labelled (compact) form, and whether the gain badge shows: four one-byte flags.
struct ListenLayout {
    bool compact_match_level = false;
    bool compact_bypass = false;
    bool compact_listen_mode = false;
    bool gain_badge = false;
};
static_assert(sizeof(ListenLayout) == 4);

inline constexpr float kGainBadgeWidth = 63.0f;

// The room the gain badge takes in a row of this item spacing when its layout flag is set: the badge and a
// spacing while there is a gain to show, else none, so an empty badge keeps no room from the timeline.
float gain_badge_room(const ListenChips& chips, float spacing);

// Left to right in `row`: the listen-mode chip, Bypass, Match level and, when asked and there is a gain
// text, the gain badge. `chips` are the row's own (`listen_chips`).
void listen_controls(toolkit::Ui& row, const StudioView& view, const ListenChips& chips, PageState& page,
                     UiActions& actions, ListenLayout layout);

// The toolbar's group: the listen controls.
void toolbar_listen_group(toolkit::Ui& row, const StudioView& view, const ListenChips& chips, PageState& page,
                          UiActions& actions, ListenLayout layout);
// The transport bar's group: a "Cancel" button for a job that can be cancelled, then the listen controls.
void transport_listen_group(toolkit::Ui& row, const StudioView& view, const ListenChips& chips, PageState& page,
                            UiActions& actions, ListenLayout layout);

}  // namespace veltrane
