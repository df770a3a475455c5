#pragma once
// The studio page's keys, read after everything else on the page was drawn: Escape ends a Mix Assist
// preview or cancels an armed run, every other key goes to the studio's shortcuts. Nothing is read while
// something else holds the keyboard: an open sheet, prompt or file dialog, a focused text field or an open popup.
// UI thread; keeps nothing.

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/context.h"

namespace veltrane {

// Whether a text field holds the keyboard focus.
bool text_field_focused(toolkit::Context& ctx);

// Whether an open sheet, prompt or file dialog, a focused text field or a kit popup holds the keyboard.
// `failure_shown`: the failure sheet is up.
bool keyboard_held_elsewhere(toolkit::Context& ctx, const StudioView& view, const PageState& page, bool failure_shown);

// Whether Space is held while a button (a widget sensing clicks but not drags) has the focus: Space is then
// that button's, not the play shortcut's.
bool space_taken_by_focused_button(toolkit::Context& ctx);

// The page's key handling for this frame.
void handle_page_keys(toolkit::Context& ctx, const StudioView& view, PageState& page, UiActions& actions,
                      bool failure_shown);

}  // namespace veltrane
