/*
 * Lays out and runs a stepper: two square buttons with a number field between them, inside one
 * painted frame. The frame's place in the paint order is reserved first, the field and buttons are
 * shown next, and the frame is painted last, once their responses are known. Clicks change the
 * caller's spec directly, while the staged looks touch the painting alone.
 */
#include "tools/kit_gallery/value_editor_fake.h"

#include <algorithm>

#include "toolkit/text/font_definitions.h"
#include "ui_kit/number_entry/stepper_frame.h"
#include "ui_kit/number_entry/value_step_buttons.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {

using namespace toolkit;

ValueEditorResult show_value_editor(Ui& ui, const Rect& frame, ui_kit::NumberFieldSpec& spec, WidgetId id, float step,
                                    const ValueEditorStage& stage) {
    // Its own region, so the frame's focus fade is keyed per editor.
    Ui editor = ui.child(frame, Layout::left_to_right(), "value-editor");
    // The buttons are as wide as the frame is high. A frame of 140 by 28 gives two 28-point
    // squares and a field from 36 to 104; the width must exceed twice the height plus 16, or no
    // field is left.
    const float side = frame.height();
    const Rect decrease{frame.min, {frame.min.x + side, frame.max.y}};
    const Rect increase{{frame.max.x - side, frame.min.y}, frame.max};
    const Rect field_rect{{decrease.max.x + 8.0f, frame.min.y}, {increase.min.x - 8.0f, frame.max.y}};
    const ui_kit::StepperFrameSlot slot = ui_kit::reserve_stepper_frame_slot(editor.painter());

    const WidgetId field_id = id.child("field");
    Ui field_region = editor.child(field_rect, Layout::left_to_right());
    ValueEditorResult result;
    result.field = ui_kit::show_number_field(field_region, spec, field_rect, FontId{13.0f, proportional_family()},
                                             spec.value, spec.value, true, spec.stepper_minimum, spec.stepper_maximum,
                                             field_id);
    std::tie(result.decrease, result.increase) =
        ui_kit::value_step_buttons(editor, spec, id, decrease, increase, true, field_id);
    // The field has already been shown with the old value, so a step appears there on the next
    // frame. The bound cuts a step short: with a minimum of 0, a value of 0.5 and a step of 1, the
    // result is 0.
    if (result.decrease.clicked) spec.value = std::max(spec.stepper_minimum, spec.value - step);
    if (result.increase.clicked) spec.value = std::min(spec.stepper_maximum, spec.value + step);

    // Copies, so that staged hover and focus reach the painter but not the result the caller gets.
    // The flags are or-ed in, so a real hover still shows when the stage asks for none.
    Response decrease_look = result.decrease;
    Response increase_look = result.increase;
    Response field_look = result.field;
    decrease_look.hovered |= stage.decrease_hovered;
    increase_look.hovered |= stage.increase_hovered;
    field_look.has_focus |= stage.focused;
    const ui_kit::StepperFrameParts parts{frame, 6, decrease, increase, result.decrease.enabled,
                                            result.increase.enabled};
    ui_kit::paint_stepper_frame(editor, parts, ui_kit::theme_for_ui(editor), slot, decrease_look, increase_look,
                                field_look);
    return result;
}

}  // namespace veltrane::tools
