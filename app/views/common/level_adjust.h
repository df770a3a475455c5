#pragma once
// When the program may measure and adjust the output level to a loudness target: the meter column's level
// controls and the Edit menu's "Adjust level" share this one rule. Pure; UI thread.

#include "app/state/studio_view.h"

namespace veltrane {

// A loaded, analysed track in the standalone program, no job running, no proposal on show, Bypass off and
// Amount at 10 or more.
bool can_adjust_level(const StudioView& view);

}  // namespace veltrane
