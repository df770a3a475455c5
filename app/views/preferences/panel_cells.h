#pragma once
// The small closures the page hands to kit containers: the three cells of the Settings sheet (the live-input
// and demo buttons, "Reset mix", the "Audio devices" label), the plain text button those cells use and the
// child area that carries a menu configuration. Each receives a UI area and the page's references, pushes
// `UiAction`s and keeps nothing. UI thread.

#include <string_view>
#include <utility>

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

struct SettingsSheetRows;

// What a Settings cell is given: the page's references and the sheet's open flag, cleared to close it.
struct SettingsCellCapture {
    const StudioView& view;
    UiActions& actions;
    bool& sheet_open;
};

// "Stop" while live input runs, else "Live input" (pushes `ToggleLiveInput`), then "Demo" (pushes
// `TryDemo`); either press closes the sheet.
void source_buttons_cell(toolkit::Ui& ui, SettingsCellCapture capture);
// "Reset mix": pushes the program reset, undoable, and closes the sheet.
void reset_mix_cell(toolkit::Ui& ui, SettingsCellCapture capture);
// The translated "Audio devices" as the row's label, in a child area of the row.
void audio_devices_label_cell(toolkit::Ui& ui, SettingsCellCapture capture);

// The Settings body's source cell, reset row and devices heading run the cells above; `sheet_open` is the
// flag they clear and must outlive the rows.
void use_panel_cells(SettingsSheetRows& rows, bool& sheet_open);

// A medium text button with the label only.
toolkit::Response plain_text_button(toolkit::Ui& ui, std::string_view label);

// A child area over the available room that carries `config` in its own data, running `content` in it.
template <typename F>
auto menu_config_child(toolkit::Ui& ui, toolkit::MenuConfig config, F&& content) {
    toolkit::Ui child = ui.child(ui.available_rect(), ui.layout(), toolkit::RegionKind::Plain, std::move(config));
    auto result = toolkit::run_content(content, child);
    ui.advance_cursor_after_rect(child.min_rect());
    return result;
}

}  // namespace veltrane
