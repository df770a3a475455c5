#pragma once
// The Mix Assist comparison in place of the analysis panel: the top row with the excerpt control and what
// the proposal was tuned to, two rows measuring the user's version against the proposal (level envelopes,
// integrated loudness and true peak), and the tone band at equal loudness. A notice stands in while nothing
// is measured.

#include <string_view>

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/geometry.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

struct PageState;

// Lower than 315 or narrower than 600.
inline bool comparison_is_compact(toolkit::Vec2 size) { return size.y < 315.0f || size.x < 600.0f; }

// Fills the region's available rectangle.
void draw_comparison_panel(toolkit::Ui& ui, const StudioView& view, const PageState& page, UiActions& actions);

// The centred empty-state notice: an icon above the vertical centre, the translated text below it.
void draw_centre_notice(toolkit::Ui& ui, const StudioView& view, const toolkit::Rect& rect, std::string_view text);

}  // namespace veltrane
