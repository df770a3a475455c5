/*
 * Works out which of the two step buttons can be used, then registers each for clicks and
 * describes it to accessibility. value_step_buttons gathers the inputs (focus of the text field,
 * enabled state of the Ui, active language), step_button_states turns them into two flags, and
 * step_button carries each flag out. Nothing is painted and no value is changed here; the caller
 * acts on the returned responses.
 */
#include "ui_kit/number_entry/value_step_buttons.h"

#include <string>

#include "toolkit/ui/focus.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::ui_kit {
namespace {

toolkit::Response step_button(toolkit::Ui& ui, toolkit::WidgetId id, const toolkit::Rect& rect, bool enabled,
                              std::string label) {
    toolkit::Response response;
    if (enabled) {
        response = ui.interact(rect, id, toolkit::Sense::clicks());
    } else {
        // Only a child covering the same rect is disabled, so `ui` itself stays as it was for the
        // other button and for the caller. The id is the one of the enabled branch, which lets a
        // button keep its identity when a bound is reached.
        toolkit::Ui disabled = ui.child(rect, ui.layout());
        disabled.disable();
        response = disabled.interact(rect, id, toolkit::Sense::clicks());
    }
    // The node is described in both branches, so a disabled button stays in the accessibility
    // tree, marked as not enabled.
    toolkit::AccessNode node;
    node.id = id;
    node.role = toolkit::AccessRole::Button;
    node.label = std::move(label);
    node.enabled = enabled;
    ui.ctx().describe(std::move(node));
    return response;
}

}  // namespace

StepButtonStates step_button_states(const NumberFieldSpec& spec, bool enabled, bool typing) {
    // This test comes before the typing one: a control that is switched off stays off even while
    // its field has the focus.
    if (!enabled) return {};
    if (typing) return {true, true};
    return {spec.value > spec.stepper_minimum, spec.value < spec.stepper_maximum};
}

std::pair<toolkit::Response, toolkit::Response> value_step_buttons(toolkit::Ui& ui, const NumberFieldSpec& spec,
                                                                   toolkit::WidgetId base_id,
                                                                   const toolkit::Rect& decrease_rect,
                                                                   const toolkit::Rect& increase_rect, bool enabled,
                                                                   std::optional<toolkit::WidgetId> text_field_id) {
    toolkit::Context& ctx = ui.ctx();
    // The optional is tested first, so it is dereferenced only when there is a text field; with
    // none, typing is false and the bounds alone decide.
    const bool typing =
        text_field_id && !spec.update_while_editing && toolkit::has_focus(ctx, *text_field_id);
    const StepButtonStates states = step_button_states(spec, enabled && ui.is_enabled(), typing);
    const LanguageCode language = language_or_english(active_language(ctx));
    // The member pointer picks which of the spec's own labels to use. The labels are taken as a
    // pair: once step_labels is set, the catalogue is not consulted for either button.
    const auto label = [&](std::string_view key, const std::string StepLabels::*own) {
        return spec.step_labels ? (*spec.step_labels).*own : std::string(translate_kit_key(language, key));
    };
    toolkit::Response decrease = step_button(ui, base_id.child("dec"), decrease_rect, states.decrease,
                                             label("value.decrease", &StepLabels::decrease));
    toolkit::Response increase = step_button(ui, base_id.child("inc"), increase_rect, states.increase,
                                             label("value.increase", &StepLabels::increase));
    return {std::move(decrease), std::move(increase)};
}

}  // namespace veltrane::ui_kit
