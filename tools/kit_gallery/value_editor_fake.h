#pragma once
// A stand-in for the controls pane's value editor, for the gallery and its tests: a frame split into a
// decrease square, a number field and an increase square, with the frame's shapes reserved before the
// field's text so they lie beneath it. A button click steps the value within the stepper bounds.

#include <optional>

#include "toolkit/ui/ui.h"
#include "ui_kit/number_entry/number_field.h"

namespace veltrane::tools {

// Looks a picture shows without a pointer: the buttons painted as hovered, the frame as focused.
struct ValueEditorStage {
    bool decrease_hovered = false;
    bool increase_hovered = false;
    bool focused = false;
};

struct ValueEditorResult {
    toolkit::Response field;
    toolkit::Response decrease;
    toolkit::Response increase;
};

ValueEditorResult show_value_editor(toolkit::Ui& ui, const toolkit::Rect& frame, ui_kit::NumberFieldSpec& spec,
                                    toolkit::WidgetId id, float step, const ValueEditorStage& stage = {});

}  // namespace veltrane::tools
