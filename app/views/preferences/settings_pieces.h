#pragma once
// Two pieces of the Settings sheet's body: the "Rescan devices" button and the product and version line.
// Nothing is kept between frames. UI thread.
#include "app/state/ui_action.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

// A 28-point ghost icon button (the clockwise arrow) labelled "Rescan devices"; drawn disabled while
// `enabled` is false. A click pushes `RequestDevices`.
void rescan_devices_button(toolkit::Ui& region, bool enabled, UiActions& actions, ui_kit::LanguageCode language);

// "Veltrane", two spaces and the program's version.
void version_line(toolkit::Ui& region);

}  // namespace veltrane
