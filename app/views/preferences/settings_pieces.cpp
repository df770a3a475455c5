/*
 * Draws two stateless pieces of the Settings sheet; the rescan button only queues a request and
 * does no scanning itself.
 */
#include "app/views/preferences/settings_pieces.h"

#include <string>

#include "app/text/app_catalog.h"
#include "base/version.h"
#include "toolkit/ui/label.h"
#include "ui_kit/components/icon_button.h"

namespace veltrane {

void rescan_devices_button(toolkit::Ui& region, bool enabled, UiActions& actions, ui_kit::LanguageCode language) {
    region.scope([&](toolkit::Ui& button) {
        // Set inside the scope, so the disabled state ends with this button.
        button.set_enabled(enabled);
        ui_kit::IconButtonOptions options;
        options.label = std::string(translate_app_text(language, "Rescan devices"));
        options.glyph = ui_kit::IconId::RotateClockwise;
        options.style = ui_kit::ControlStyle::Ghost;
        options.size = ui_kit::IconButtonSize::Medium;
        // Tests enabled again, so no request is queued while it is false.
        if (ui_kit::icon_button(button, options).clicked && enabled) actions.push_back(ui_action::RequestDevices{});
    });
}

void version_line(toolkit::Ui& region) {
    toolkit::label(region, std::string(kProductName) + "  " + std::string(kProductVersion));
}

}  // namespace veltrane
