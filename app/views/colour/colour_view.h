#pragma once
// The Colour tab of the analysis panel: the saturation stage explained with a test tone. At the left the
// tone's waveform as Drive shapes it, at the right the levels of its first twelve harmonics; dragging
// vertically on the left edits Drive, on the right Saturation mix. The analysis comes from the engine and
// is cached (colour_trace_cache.h); every edit leaves as an action.

#include <optional>

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "core/mixbus/patch.h"
#include "toolkit/geometry.h"
#include "toolkit/ui/response.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

// The waveform panel and the harmonics panel inside a rectangle: a margin of 2.3 % of the width (10 to 24
// points), the panels split at 51 % with a gap, 34 points clear above and below. Narrow below a waveform
// panel 265 points wide. None when either panel would be empty.
struct ColourLayout {
    toolkit::Rect waveform;
    toolkit::Rect harmonics;
    bool narrow = false;
};
std::optional<ColourLayout> colour_layout(const toolkit::Rect& rect);

// A vertical drag over `rect` that edits the parameter: 200 points of travel cover its range (2,000 with
// Shift), a double click restores its default, each gesture bracketed by begin and end edit. Senses under
// the region's id with "colour" and the parameter, shows the vertical-resize pointer while hovered and
// describes itself as a slider of the parameter.
toolkit::Response saturation_drag_area(toolkit::Ui& ui, const StudioView& view, const toolkit::Rect& rect, ParamId id,
                                       UiActions& actions);

void colour_view(toolkit::Ui& ui, const StudioView& view, const toolkit::Rect& rect, UiActions& actions);

}  // namespace veltrane
