#include "app/dialogs/settings_rows.h"

#include <string>

#include "app/components/copy/app_catalog.h"
#include "app/views/preferences/preference_selects.h"
#include "toolkit/ui/label.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/settings_row/settings_row.h"

namespace veltrane {
namespace {

bool sheet_button(toolkit::Ui& region, const StudioView& view, std::string_view label, ui_kit::ControlStyle style) {
    ui_kit::ButtonSpec spec;
    spec.label = std::string(translate_app_text(view.language, label));
    spec.style = style;
    spec.size = ui_kit::ControlSize::Small;
    return ui_kit::show_button(region, spec).clicked;
}

}  // namespace

SettingsSheetRows program_settings_rows(PageState& page) {
    SettingsSheetRows rows;
    use_preference_selects(rows);
    rows.audio_devices_head = [](toolkit::Ui& region, const StudioView& view, UiActions&,
                                 const std::function<void(toolkit::Ui&)>& status_row) {
        toolkit::Label(std::string(translate_app_text(view.language, "Audio devices"))).made_strong().show(region);
        region.horizontal(status_row);
    };
    rows.source_label_cell = [&page](toolkit::Ui& region, const StudioView& view, UiActions& actions) {
        region.horizontal([&](toolkit::Ui& row) {
            if (sheet_button(row, view, view.live ? "Stop" : "Live input", ui_kit::ControlStyle::Secondary)) {
                actions.push_back(ui_action::ToggleLiveInput{});
                page.settings_open = false;
            }
            if (sheet_button(row, view, "Demo", ui_kit::ControlStyle::Ghost)) {
                actions.push_back(ui_action::TryDemo{});
                page.settings_open = false;
            }
        });
    };
    rows.reset_mix_row = [&page](toolkit::Ui& region, const StudioView& view, UiActions& actions) {
        const std::string label(translate_app_text(view.language, "Reset mix"));
        ui_kit::show_settings_row(region, ui_kit::IconId::RotateClockwise, label, std::nullopt, [&](toolkit::Ui& control) {
            if (!sheet_button(control, view, "Reset mix", ui_kit::ControlStyle::Secondary)) return;
            actions.push_back(ui_action::Audition{audition::ResetProgram{}});
            page.settings_open = false;
        });
    };
    return rows;
}

}  // namespace veltrane
