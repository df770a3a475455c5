#pragma once
// The Settings sheet's body: the language row and, outside a plug-in host, the audio device section (its
// head with the device status line, the output and input rows, the buffer row, a note and the live source
// cell); then the reset row. The rows' controls and the section's head, source cell and reset row are the
// application's own, handed in as `SettingsSheetRows`. A changed device selection leaves the body as one
// `SetRoute` for the frame's action list; nothing is kept between frames. UI thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/state/ui_action.h"
#include "app/state/studio_view.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// The audio devices as the Settings sheet reports them.
struct DeviceStatus {
    bool scanning = false;        // the device lists were asked for and have not arrived yet
    uint64_t input_dropouts = 0;  // input blocks lost since live input started
};

// What a device row's select is given: the devices to offer and the name being edited.
struct DeviceRowContext {
    std::string_view key;  // "Output" or "Input"
    std::span<const std::string> devices;
    std::optional<std::string>* selection = nullptr;  // none: the system default
    ui_kit::LanguageCode language = ui_kit::language::English;
};

using SettingsRow = std::function<void(toolkit::Ui&, const StudioView&, UiActions&)>;

// The application's pieces of the sheet.
struct SettingsSheetRows {
    SettingsRow language_row;  // the language select, the control of the language row
    // The "Audio devices" heading; it runs `status_row` below itself.
    std::function<void(toolkit::Ui&, const StudioView&, UiActions&, const std::function<void(toolkit::Ui&)>& status_row)>
        audio_devices_head;
    std::function<void(toolkit::Ui&, const DeviceRowContext&)> device_row;  // a device select
    std::function<void(toolkit::Ui&, const StudioView&, uint32_t& frames)> buffer_row;  // the buffer-size select
    SettingsRow source_label_cell;
    SettingsRow reset_mix_row;
};

void show_settings_sheet_body(toolkit::Ui& body, const StudioView& view, UiActions& actions,
                              const SettingsSheetRows& rows);

// The control of a device row: the device select over the row's context.
void device_control_row(toolkit::Ui& region, const DeviceRowContext& context, const SettingsSheetRows& rows);

// The line under the "Audio devices" heading: the rescan button (disabled while scanning; a click queues
// `RequestDevices`), then "Scanning", or the input dropouts in the warning colour when there are any.
void device_status_row(toolkit::Ui& region, const DeviceStatus& status, ui_kit::LanguageCode language,
                       UiActions& actions);

}  // namespace veltrane
