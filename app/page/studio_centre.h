#pragma once
// The studio page's central area: the preset library on the left (from 800 points of width), the meter
// column on the right (from 640 points of what remains), and between them the report centre above the
// controls pane. The three splits keep the sizes a user drags for the running session (pane_splits.h).
// UI thread; keeps nothing of its own.

#include "app/state/page_capture.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// The central area's body: the library split when there is room for it, else meters and detail alone.
void studio_panel_body(toolkit::Ui& ui, PageCapture capture);

// Meters and detail in a child area over `rect` (clipped to it); their actions join the frame's list.
void show_studio_centre(toolkit::Ui& ui, const toolkit::Rect& rect, PageCapture capture);

// The meters split when there is room for it, then the detail area beside it.
UiActions draw_meters_and_detail(toolkit::Ui& ui, const StudioView& view, PageState& page);

// The controls pane at the bottom, the report centre above it.
void draw_detail_area(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions);

}  // namespace veltrane
