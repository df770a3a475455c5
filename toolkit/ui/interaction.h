#pragma once
// Widget interaction: the response of one widget in this pass, from the pointer, the keyboard focus and
// the clicks that accessibility asked for.

#include "toolkit/ui/ui_state.h"

namespace veltrane::toolkit {

struct InteractRequest {
    WidgetId id = WidgetId::from_number(0);
    Rect rect;
    Rect clip;
    LayerId layer;
    Sense sense;
    bool enabled = true;
};

// Senses the widget. Pointer input reaches it only where its layer is on top (areas of the previous pass)
// and no interactive widget shown after it in the previous pass covers the point. Space or Enter pressed
// while it has focus count as one click; the presses stay in the input.
Response interact(Context& ctx, const InteractRequest& request);

// The response the widget gave in the previous pass, if it was shown.
std::optional<Response> previous_response(Context& ctx, WidgetId id);
// A primary click that the widget reports the next time it is shown (accessibility's "click").
void simulate_click(Context& ctx, WidgetId id);

}  // namespace veltrane::toolkit
