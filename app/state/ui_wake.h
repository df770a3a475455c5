#pragma once
// The wake slot: the application fills it once, before any worker starts, with a callback that asks the
// UI context for a repaint; workers hold copies and call `wake_ui` from any thread, so the UI thread draws
// a new frame and picks up what they posted. Waking never blocks.

#include "engine/api/wake_handle.h"
#include "toolkit/context.h"

namespace veltrane {

using WakeSlot = WakeHandle;

// Attaches a callback that holds a share of the context and requests its repaint; replaces the earlier one.
void ui_wake_handle(const WakeSlot& slot, toolkit::ContextHandle context);

// Calls the attached callback, if there is one.
inline void wake_ui(const WakeSlot& slot) { slot(); }

}  // namespace veltrane
