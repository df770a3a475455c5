#pragma once
// The meter column's field section inside the housing's screen: the phase display of the stereo field, the
// correlation strip with its label and value, and the screen as a toggle that switches the report centre
// between the stereo field and the spectrum. UI thread.

#include "app/shell/studio_state.h"
#include "app/state/studio_view.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// The report centre's analysis views the toggle switches between.
inline constexpr uint8_t kStereoFieldView = 4;
inline constexpr uint8_t kSpectrumView = 6;

// Draws into `screen`; a click shows the other view and hides the Mix Assist results.
void field_section(toolkit::Ui& ui, const toolkit::Rect& screen, const StudioView& view, PageState& page);

}  // namespace veltrane
