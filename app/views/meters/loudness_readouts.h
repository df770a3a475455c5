#pragma once
// The two readout rows under the meter column's trace: the integrated loudness on a scale from −36 to
// 0 LUFS, which opens the Adjust level targets when the level can be adjusted, and the true peak over a
// 19-segment scale from −24 to 0 dBTP. UI thread.

#include <string>

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/meters/meter_readings.h"
#include "toolkit/color.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// A value and its unit right-aligned in the row (the value in monospace 11.5, the unit in monospace 11
// after a 6-point gap); answers the part of the row left for a scale, which ends 9 points before the widest
// expected value ("-00.0") and is at least 12 points wide.
toolkit::Rect value_label(toolkit::Ui& ui, const toolkit::Rect& row, const std::string& value,
                          const std::string& unit, toolkit::Color32 value_colour);

// The loudness readout row: pushes `AdjustLevel` through its popup when `adjustable`.
void loudness_readout(toolkit::Ui& ui, const toolkit::Rect& row, const StudioView& view,
                      const LoudnessReadings& readings, bool adjustable, UiActions& actions);

// The true-peak row: hot above 0 dBTP, amber above −1, else light; no marker at −60 and below.
void true_peak_readout(toolkit::Ui& ui, const toolkit::Rect& row, const StudioView& view, float true_peak);

}  // namespace veltrane
