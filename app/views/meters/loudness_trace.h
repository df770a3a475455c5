#pragma once
// The meter column's loudness trace: the momentary and short-term history against the integrated loudness,
// the time and values of the frame under the pointer, the Adjust level targets on click when the level can
// be adjusted, and the round button that resets the meters. UI thread.

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/meters/meter_layout.h"
#include "app/views/meters/meter_readings.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

void loudness_trace(toolkit::Ui& ui, const MeterColumnLayout& layout, const StudioView& view,
                    const LoudnessReadings& readings, bool adjustable, UiActions& actions);

}  // namespace veltrane
