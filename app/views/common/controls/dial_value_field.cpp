/*
 * Shows a parameter's value as an editable number field and turns edits into actions.
 * dial_value_field reads the value from the view's effective patch into a local, lets
 * dial_value_editor change that local by reference, and hands the result to emit_edit_actions. The
 * editor first fits the text to the space, then handles Escape, then runs the number field, and
 * last updates the stored start of the edit. That start lives in the toolkit's memory under an id
 * derived from the field's own, because an edit spans many frames while these functions keep
 * nothing between calls.
 */
#include "app/views/common/controls/dial_value_field.h"

#include <algorithm>
#include <cmath>

#include "app/state/studio_view.h"
#include "app/text/studio_names.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/controls/dial_colours.h"
#include "app/views/common/controls/dial_geometry.h"
#include "app/views/common/controls/parameter_display.h"
#include "app/views/common/controls/value_strip_painting.h"
#include "app/views/common/edit_actions.h"
#include "toolkit/context.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/access_records.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/number_entry/number_field.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using toolkit::Rect;
using toolkit::Vec2;

// The value a field had when its edit began, kept while the edit lasts, and whether the field held
// keyboard focus at the end of the last frame (the toolkit drops focus on Escape before widgets run).
struct EditStartValue {
    float value = 0.0f;
    bool focused = false;
};

// The number field drags at a fifth of its speed; this speed moves the value one step per point.
constexpr double kStepsPerPointSpeed = 5.0;

// Only the three band frequencies have a colour of their own; a companion field for another id
// falls back to the plain text colour.
StudioColour companion_colour(uint32_t id) {
    switch (static_cast<ParamId>(id)) {
        case ParamId::BassFrequency: return StudioColour::accent_secondary;
        case ParamId::BodyFrequency: return StudioColour::stage_tone;
        case ParamId::PresenceFrequency: return StudioColour::stage_contour;
        default: return StudioColour::text;
    }
}

// Publishes the field to accessibility as a text input, under the same widget id the number field
// uses, with the parameter's name and the value text including its unit.
void describe_text_entry(toolkit::Ui& ui, toolkit::WidgetId id, const std::string& label, std::string text) {
    toolkit::AccessNode node;
    node.id = id;
    node.role = toolkit::AccessRole::TextInput;
    node.label = label;
    node.enabled = ui.is_enabled();
    node.value = std::move(text);
    ui.ctx().describe(std::move(node));
}

}  // namespace

// Tries the cheapest remedy first and stops when the text fits. Suppose a text is still 110 wide
// after shrinking, in a field of 106 with padding 8 and room 112. Text and padding want 118, the
// room limits the field to 112, and the padding drops to 2.
ValueFieldFit fit_value_field(float text_width, float size, float width, float room, float padding) {
    width = std::max(1.0f, width);
    if (text_width + padding <= width) return {size, width, padding};
    const float fitted_size = fitted_label_size(size, width - padding + 1.0f, text_width, size - kLabelSizeStep);
    const float fitted = text_width * fitted_size / size;
    // The outer maximum keeps a room smaller than the field from narrowing it.
    if (fitted + padding > width) width = std::max(width, std::min(fitted + padding, room));
    return {fitted_size, width, std::clamp(width - fitted, 0.0f, padding)};
}

DialEditorMetrics dial_editor_metrics(uint8_t size_class, bool comfortable) {
    switch (size_class) {
        case 1: return {24.0f, 12.0f};
        case 2: return {28.0f, 13.0f};
        case 3: return {34.0f, 13.5f};
        // Class 0 lands here, as does any class above 3.
        default: return comfortable ? DialEditorMetrics{28.0f, 13.0f} : DialEditorMetrics{24.0f, 12.0f};
    }
}

toolkit::Response dial_value_editor(const DialValueEditorSpec& spec, toolkit::Ui& ui) {
    toolkit::Context& ctx = ui.ctx();
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(ui);
    const DialEditorMetrics metrics = dial_editor_metrics(spec.size_class, theme.comfortable);
    const float room = ui.available_size().x;
    toolkit::FontId font{metrics.text_size, toolkit::proportional_family()};
    // Measured at the unshrunk size, since fit_value_field scales this width itself when it picks
    // a smaller size.
    const float natural = ui.painter().layout_no_wrap(spec.display_text, font, spec.text_colour)->size().x;
    const ValueFieldFit fit = fit_value_field(natural, font.size, std::min(spec.width, room), room,
                                              2.0f * ui.style().spacing.button_padding.x);
    font.size = fit.text_size;
    const float width = fit.width;
    // The row takes the dial's whole width; the field, capped narrower on a wide dial, sits centred under the face.
    const Rect row = ui.allocate_space({std::max(width, std::isfinite(room) ? room : width), metrics.height});
    // A field 106 wide in a row of 140 starts 17 from the row's left edge.
    const float left = row.min.x + (row.width() - width) / 2.0f;
    const Rect rect{{left, row.min.y}, {left + width, row.max.y}};
    toolkit::Ui controls = ui.child(rect, toolkit::Layout::left_to_right(), "controls");
    // The fit's padding counts both sides together, so each side gets half.
    controls.style_mut().spacing.button_padding.x = fit.padding / 2.0f;
    // The field's text is drawn in each widget state's foreground colour: all of them take the editor's text colour.
    toolkit::Visuals& visuals = controls.style_mut().visuals;
    visuals.override_text_color = spec.text_colour;
    for (toolkit::WidgetVisuals* look : {&visuals.widgets.noninteractive, &visuals.widgets.inactive,
                                         &visuals.widgets.hovered, &visuals.widgets.active, &visuals.widgets.open}) {
        look->fg_stroke.color = spec.text_colour;
    }

    // Taken before Escape can restore the old value, so that a restore also counts as a change
    // further down.
    const float at_entry = spec.value;
    const toolkit::WidgetId start_id = spec.id.child("native-editor-id");
    // Tests the focus stored last frame, because the focus itself is already gone when Escape
    // arrives. This has to run before the number field so that the field works from the restored
    // value.
    if (const auto start = ctx.memory().read<EditStartValue>(start_id);
        start && start->focused && ctx.input().key_pressed(toolkit::Key::Escape)) {
        spec.value = start->value;
        ctx.memory().remove<EditStartValue>(start_id);
    }

    toolkit::Ui centre = controls.child(rect, toolkit::Layout::centered(), "center");
    ui_kit::NumberFieldSpec field{.value = spec.value};
    field.display_text = spec.display_text;
    // With a step of 0.2 the speed is 1.0, and the field's fifth of that brings it back to 0.2 per
    // point.
    field.speed = kStepsPerPointSpeed * spec.step;
    toolkit::Response response = ui_kit::show_number_field(
        centre, field, rect, font, spec.value, spec.value, true,
        spec.minimum, spec.maximum, spec.id);

    // A drag counts as an edit even without keyboard focus.
    const bool editing = response.has_focus || response.dragged || response.drag_started;
    if (editing) {
        const auto start = ctx.memory().read<EditStartValue>(start_id);
        // The first frame of an edit stores the value from before that frame's change. Later
        // frames keep that value and refresh only the focus flag, so Escape returns to the start
        // of the edit and not to the previous frame.
        ctx.memory().write(start_id, EditStartValue{start ? start->value : at_entry, response.has_focus});
    } else {
        // Forgetting the start here makes the next edit record its own.
        ctx.memory().remove<EditStartValue>(start_id);
    }

    // Replaces the number field's own flag, which cannot know about a value restored by Escape
    // above.
    response.changed = spec.value != at_entry;
    describe_text_entry(ui, spec.id, spec.label, spec.display_text);
    if (response.hovered || response.has_focus || editing) {
        const float y = rect.max.y - 1.0f;  // one pixel above the bottom edge
        ui.painter().line_segment({rect.min.x, y}, {rect.max.x, y}, {1.0f, theme.accent});
    }
    return response;
}

// `id` is the parameter the field edits, so a companion field is called with the frequency's id.
// The id is also part of the widget id, which keeps the two fields of one dial apart.
void dial_value_field(toolkit::Ui& ui, const StudioView& view, UiActions& actions, uint32_t id, bool companion) {
    const ParameterDisplaySpec& row = parameter_display_spec(id);
    const ParamId param = static_cast<ParamId>(id);
    // A local copy that the spec refers to: after the editor returns it holds the edited value,
    // while the view stays unchanged.
    float value = patch_value(view.program.effective, param);
    const bool dark = ui_kit::theme_for_ui(ui).dark;
    DialValueEditorSpec spec{
        .id = ui.id().child("value").child_number(id),
        .value = value,
        .step = dial_value_step(id, value),
        .label = std::string(parameter_label(view.language, param)),
        .display_text = format_parameter_value(view.language, param, value),
        .text_colour = studio_colour(dark, companion ? companion_colour(id) : StudioColour::text),
        .minimum = row.min,
        .maximum = row.max,
        .width = dial_value_field_width(ui.available_size().x),
    };
    const toolkit::Response response = dial_value_editor(spec, ui);
    // A switch is 0 or 1: a drag or typed value in between lands on the nearer state.
    if (row.is_switch()) value = std::round(value);
    emit_edit_actions(response, actions, id, value);
}

}  // namespace veltrane
