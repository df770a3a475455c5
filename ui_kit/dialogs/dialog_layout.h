#pragma once
// The layout terms the dialog pieces share: the rows they run a dialog's content in and the spacing they
// set. Each row is a child region placed by the enclosing region's layout, which advances past it.

#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/content_ref.h"

namespace veltrane::ui_kit {

using RegionContent = ContentRef<void(toolkit::Ui&)>;

// Left to right with the cross alignment; right to left when the region prefers right to left (its
// layout runs right to left, or runs vertically with its items aligned to the end).
toolkit::Layout dialog_row_layout(const toolkit::Ui& region, toolkit::Align cross);

// A child region over all the space still available, its items top-aligned.
void top_aligned_row(toolkit::Ui& region, RegionContent content);

// A child region of the available width and the style's minimum interaction height (at least), items
// centred vertically, without wrapping.
void centred_row(toolkit::Ui& region, RegionContent content);

// A child region of `size` with its own layout; it takes at least that size, and the content may grow it.
void sized_region(toolkit::Ui& region, toolkit::Vec2 size, toolkit::Layout layout, RegionContent content);

// Replaces the horizontal item spacing, keeping the vertical one.
void set_horizontal_spacing(toolkit::Ui& region, float spacing);

}  // namespace veltrane::ui_kit
