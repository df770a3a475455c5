#pragma once
// The meter column's field section inside the housing's screen: the phase display of the stereo field, the
// correlation strip with its label and value, and the screen as a toggle that switches the report centre
// between the stereo field and the spectrum. UI thread.

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// Where the section's parts sit in the housing's screen.
struct FieldScreenLayout {
    float strip_y;        // the top of the correlation row
    float correlation_y;  // the strip's centre line
    toolkit::Rect phase;  // the phase display, centred above the strip
};

FieldScreenLayout field_screen_layout(const toolkit::Rect& screen);

// Draws into `screen`; a click switches the analysis panel between the stereo field (the Image tab) and the
// spectrum (the Overview tab) and hides the Mix Assist results.
void field_section(toolkit::Ui& ui, const toolkit::Rect& screen, const StudioView& view, PageState& page);

}  // namespace veltrane
