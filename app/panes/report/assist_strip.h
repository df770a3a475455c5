#pragma once
// The header strip while a Mix Assist proposals session is open: a four-way choice between the user's own
// version and the proposals "Balanced", "Warm" and "Punchy", then "Show changes" or "Spectrum", "Apply" and
// "End preview" at the right.

#include <cstdint>

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/geometry.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

struct PageState;

// `selected` is the proposal index 0..2; with `my_version` the own version is chosen instead. The
// comparison toggle writes `page` directly; everything else leaves as actions.
void draw_assist_strip(toolkit::Ui& ui, const StudioView& view, const toolkit::Rect& strip, uint8_t selected,
                       bool my_version, PageState& page, UiActions& actions);

}  // namespace veltrane
