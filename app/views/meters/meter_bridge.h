#pragma once
// The meter column's brass bridge: the plate with its screws and groove and, when it has room, the input and
// output groups of LED bars (peak and RMS of each channel) between a shared dB scale. UI thread.

#include "app/state/studio_view.h"
#include "app/views/meters/meter_layout.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// The dB marks of the scale between the bar groups, top first; a mark closer than 13 points to the one above
// it (the first to the bars' top less 20) is skipped.
inline constexpr float kMeterScaleMarks[] = {0, -3, -6, -9, -12, -18, -24, -36, -48, -60};

void meter_bridge(toolkit::Ui& ui, const MeterColumnLayout& layout, const StudioView& view);

}  // namespace veltrane
