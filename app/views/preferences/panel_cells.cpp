/*
 * Supplies the Settings sheet with cells that draw a control and, on a press, queue an action
 * instead of acting at once. use_panel_cells stores closures in the rows; when the sheet body
 * calls one, it bundles the view, the action list and the open flag into a SettingsCellCapture and
 * runs the matching cell. The button cells push first and then clear the flag, which closes the
 * sheet.
 */
#include "app/views/preferences/panel_cells.h"

#include <string>

#include "app/text/app_catalog.h"
#include "app/views/preferences/settings_sheet_body.h"
#include "toolkit/ui/label.h"
#include "ui_kit/button/button.h"

namespace veltrane {
namespace {

bool panel_sheet_button(toolkit::Ui& ui, const SettingsCellCapture& capture, std::string_view key) {
    // A click counts, and so does the activation key on the focused button (the toolkit reports both).
    return plain_text_button(ui, translate_app_text(capture.view.language, key)).clicked;
}

}  // namespace

void source_buttons_cell(toolkit::Ui& ui, SettingsCellCapture capture) {
    ui.horizontal([&](toolkit::Ui& row) {
        // Both words lead to the same ToggleLiveInput, which carries no target state; the label
        // only shows which way the toggle goes.
        if (panel_sheet_button(row, capture, capture.view.live ? "Stop" : "Live input")) {
            capture.actions.push_back(ui_action::ToggleLiveInput{});
            // The capture is passed by value, but its members are references, so this clears the
            // page's own flag.
            capture.sheet_open = false;
        }
        if (panel_sheet_button(row, capture, "Demo")) {
            capture.actions.push_back(ui_action::TryDemo{});
            capture.sheet_open = false;
        }
    });
}

void reset_mix_cell(toolkit::Ui& ui, SettingsCellCapture capture) {
    if (!panel_sheet_button(ui, capture, "Reset mix")) return;
    // Goes out as an Audition action, so audition_commands picks it up in order with the chain
    // edits.
    capture.actions.push_back(ui_action::Audition{audition::ResetProgram{}});
    capture.sheet_open = false;
}

void audio_devices_label_cell(toolkit::Ui& ui, SettingsCellCapture capture) {
    ui.scope([&](toolkit::Ui& cell) {
        toolkit::Label(std::string(translate_app_text(capture.view.language, "Audio devices"))).made_strong().show(cell);
    });
}

void use_panel_cells(SettingsSheetRows& rows, bool& sheet_open) {
    rows.source_label_cell = [&sheet_open](toolkit::Ui& ui, const StudioView& view, UiActions& actions) {
        source_buttons_cell(ui, {view, actions, sheet_open});
    };
    rows.reset_mix_row = [&sheet_open](toolkit::Ui& ui, const StudioView& view, UiActions& actions) {
        reset_mix_cell(ui, {view, actions, sheet_open});
    };
    rows.audio_devices_head = [&sheet_open](toolkit::Ui& ui, const StudioView& view, UiActions& actions,
                                            const std::function<void(toolkit::Ui&)>& status_row) {
        audio_devices_label_cell(ui, {view, actions, sheet_open});
        // The sheet body supplies the content of this line, which is laid out after the label.
        ui.horizontal(status_row);
    };
}

toolkit::Response plain_text_button(toolkit::Ui& ui, std::string_view label) {
    ui_kit::ButtonSpec spec;
    spec.label = std::string(label);
    spec.size = ui_kit::ControlSize::Medium;
    spec.style = ui_kit::ControlStyle::Ghost;
    return ui_kit::show_button(ui, spec);
}

}  // namespace veltrane
