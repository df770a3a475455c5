#pragma once
// The preset library pane, the studio page's left pane: the header (title, search, Favorites, save, the
// section select), the Mix Assist card, three suggested presets, then the factory presets in their genre
// sections and the user's own presets as one virtualised scroll list, or an empty state. The pane changes
// only its page-state fields and queues everything else as `UiAction`s. UI thread.

#include <optional>
#include <vector>

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/library/library_items.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/components/select/select.h"

namespace veltrane {

// The header select's 14 sections: All sounds, My presets, the twelve genres, translated.
std::vector<ui_kit::SelectOption> library_section_options(ui_kit::LanguageCode language);

// The suggestions to show this frame. With live or hosted input the last triple is kept under
// "live.suggestions" of the pane's id for at least 6 s and while the pointer is over the pane.
SuggestionTriple pane_suggestions(toolkit::Ui& ui, const StudioView& view, toolkit::WidgetId pane_id, bool pointer_over);

// Draws the whole pane into the region and answers the actions it queued, in order.
UiActions draw_library_pane(toolkit::Ui& ui, const StudioView& view, PageState& page);

}  // namespace veltrane
