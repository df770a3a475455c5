#pragma once
// Turning an edit widget's response into the engine's edit requests: a drag is bracketed so the history
// makes one undo step of it, and a single change (a click on a track, a keyboard step, a typed value)
// becomes an undo step of its own.

#include <cstdint>

#include "app/state/ui_action.h"

namespace veltrane::toolkit {
struct Response;
}

namespace veltrane {

// Pushes, in this order: begin edit when a drag started this frame, set parameter with the value when the
// response reports a change, and end edit when a drag stopped this frame. A non-finite value is never
// sent (the change is dropped); a parameter id above 38 fails a check.
void emit_edit_actions(const toolkit::Response& response, UiActions& actions, uint32_t id, float value);

}  // namespace veltrane
