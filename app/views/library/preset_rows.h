#pragma once
// The rows of the preset library: one per factory preset (in its genre section and among the suggestions)
// and one per user preset. A click on a row loads its preset; the factory row's star and the user row's
// options button act without loading it. Each row shows its preset's tone response as a small curve, cached
// per thumbnail with the sample rate it was computed for. UI thread.

#include <array>
#include <cstdint>

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

inline constexpr size_t kThumbnailPoints = 23;
using ResponseThumbnail = std::array<float, kThumbnailPoints>;

// The entry's 32-byte key: its identifier, then its revision.
LibraryKey library_entry_key(const LibraryEntry& entry);

// A factory preset row; an index of 72 or more fails an always-on check.
void show_factory_preset_row(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions, uint64_t index,
                             bool suggested);
// A user preset row, marked current when its key is `current`'s (the selected scene's `current_library_entry`,
// found once for all rows).
void show_library_preset_row(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions,
                             const LibraryEntry& entry, const LibraryEntry* current);

// The tone response in dB × 0.25 at 48 × 320^(i/22) Hz, i = 0 … 22, for the patch at the rate: cached under
// the thumbnail id with "vlt.response" and computed again only when the rate differs.
const ResponseThumbnail& preset_response_curve(toolkit::Ui& ui, uint32_t sample_rate, toolkit::WidgetId thumbnail_id,
                                               const Patch& patch);

// The library entry the scene sounds like: none for a scene loaded from a factory preset or for the untouched
// "Original" sound; the remembered entry when its Patch still matches; else the first matching entry.
const LibraryEntry* current_library_entry(const StudioView& view, const Scene& scene);

}  // namespace veltrane
