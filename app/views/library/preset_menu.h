#pragma once
// The preset menu of a user preset (its options button or a secondary click on its row): star or unstar
// it, rename it, overwrite it with the current sound or delete it. The last three only open the preset name
// sheet in their mode; nothing changes the library before the sheet is confirmed. UI thread.

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/ui/popup.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// The menu's rows, drawn inside a kit menu; a click acts and closes the menu.
void preset_context_menu(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions,
                         const LibraryKey& key);

// The kit menu popup `popup` with the preset menu of `key` as its body, when open.
void show_preset_menu_popup(toolkit::Context& ctx, toolkit::Popup popup, toolkit::WidgetId opener, const StudioView& view,
                            PageState& page, UiActions& actions, const LibraryKey& key);

// The starred key of a library entry: its first 16 key bytes as one big-endian number in decimal.
std::string library_star_key(const LibraryKey& key);

// Toggles the star of a factory preset or a library entry in the page's lists and stores the whole list
// in the context's persisted memory ("vlt.stars", "vlt.voicestars"): every equal entry removed, else appended.
void toggle_factory_star(toolkit::Context& ctx, PageState& page, uint64_t index);
void toggle_library_star(toolkit::Context& ctx, PageState& page, const LibraryKey& key);

}  // namespace veltrane
