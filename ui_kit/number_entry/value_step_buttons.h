#pragma once
// The decrease and increase buttons either side of a number field: whether each is enabled, their ids and
// accessible labels. What a click does and how the buttons look belong to the caller (see stepper_frame.h).

#include <optional>
#include <utility>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/number_entry/number_field.h"

namespace veltrane::ui_kit {

struct StepButtonStates {
    bool decrease = false;
    bool increase = false;
};

// Decrease is enabled while value > stepper minimum, increase while value < stepper maximum; both while the
// field between them is typed into without update-while-editing (the field's value is not the typed one
// yet). A NaN value or bound fails its comparison. Both are off when `enabled` is false.
StepButtonStates step_button_states(const NumberFieldSpec& spec, bool enabled, bool typing);

// The two buttons, with ids `base_id` combined with "dec" and "inc" (kept across a change of enabled
// state). A disabled button still reports hovering but cannot be clicked or focused. Returns the
// (decrease, increase) responses.
std::pair<toolkit::Response, toolkit::Response> value_step_buttons(toolkit::Ui& ui, const NumberFieldSpec& spec,
                                                                   toolkit::WidgetId base_id,
                                                                   const toolkit::Rect& decrease_rect,
                                                                   const toolkit::Rect& increase_rect, bool enabled,
                                                                   std::optional<toolkit::WidgetId> text_field_id);

}  // namespace veltrane::ui_kit
