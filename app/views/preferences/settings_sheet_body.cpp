/*
 * Lays out the Settings sheet from top to bottom and leaves most controls to the closures in
 * SettingsSheetRows, which must be filled in before the body is drawn because they are called
 * without a test. Language and reset changes go straight into the action list. Device and buffer
 * controls instead edit a local copy of the route, which is compared with the view's route once
 * all of them have run.
 */
#include "app/views/preferences/settings_sheet_body.h"

#include <array>

#include "app/text/app_catalog.h"
#include "app/views/preferences/settings_pieces.h"
#include "toolkit/ui/label.h"
#include "ui_kit/components/settings_row.h"

namespace veltrane {

using ui_kit::IconId;

namespace {

void device_section(toolkit::Ui& body, const StudioView& view, UiActions& actions, const SettingsSheetRows& rows) {
    const ui_kit::LanguageCode language = view.language;
    ui_kit::settings_divider(body);
    body.scope([&](toolkit::Ui& head) {
        rows.audio_devices_head(head, view, actions,
                                [&](toolkit::Ui& line) { device_status_row(line, {view.scanning, view.input_dropouts}, language, actions); });
    });

    // The controls below write into this copy, since the view is read-only. Collecting the edits
    // here means a frame queues at most one SetRoute, and none when nothing changed. The
    // comparison has to come after the buffer row, or that row's edit would be lost with the copy.
    Route edited = view.route;
    struct DeviceEntry {
        std::string_view key;
        IconId icon;
        // Points into the edited route, so the entries must not be used once that route has been
        // moved into the action.
        std::optional<std::string>* slot;
        std::span<const std::string> devices;
    };
    // The key serves twice: translated, it is the row's label; as it stands, it goes into the
    // context to tell the two device rows apart.
    const std::array<DeviceEntry, 2> entries = {{
        {"Output", IconId::Speaker, &edited.output, view.devices.outputs},
        {"Input", IconId::Microphone, &edited.input, view.devices.inputs},
    }};
    for (const DeviceEntry& entry : entries) {
        const DeviceRowContext context{entry.key, entry.devices, entry.slot, language};
        ui_kit::show_settings_row(body, entry.icon, app_text(language, entry.key), std::nullopt,
                                  [&](toolkit::Ui& control) { device_control_row(control, context, rows); });
    }
    ui_kit::show_settings_row(body, IconId::Waveform, app_text(language, "Buffer"), std::nullopt,
                              [&](toolkit::Ui& control) { rows.buffer_row(control, view, edited.frames); });
    // Route equality treats two absent names as equal and an absent and a present name as different.
    if (edited != view.route) actions.push_back(ui_action::SetRoute{std::move(edited)});

    toolkit::label(body, app_text(language, view.live ? "Changing devices stops live input."
                                                            : "Use headphones before enabling live input."));
    body.scope([&](toolkit::Ui& cell) { rows.source_label_cell(cell, view, actions); });
}

}  // namespace

void show_settings_sheet_body(toolkit::Ui& body, const StudioView& view, UiActions& actions,
                              const SettingsSheetRows& rows) {
    // Keeps the horizontal spacing and sets only the vertical one.
    body.set_item_spacing({body.item_spacing().x, 9.0f});
    ui_kit::show_settings_row(body, IconId::Globe, app_text(view.language, "Language"), std::nullopt,
                              [&](toolkit::Ui& control) { rows.language_row(control, view, actions); });
    // When hosted, the whole section is left out: devices, buffer size, rescan button and the live
    // input and demo buttons.
    if (!view.hosted) device_section(body, view, actions, rows);
    ui_kit::settings_divider(body);
    // The bottom row: the reset row, and the version line after it at the right.
    body.horizontal([&](toolkit::Ui& row) {
        // Filling from the right puts the version line, drawn first, at the right edge. The inner
        // area turns the direction back, so the reset row starts at the left of the room that
        // remains.
        row.with_layout(toolkit::Layout::right_to_left(toolkit::Align::Center), [&](toolkit::Ui& end) {
            version_line(end);
            end.with_layout(toolkit::Layout::left_to_right(toolkit::Align::Center),
                            [&](toolkit::Ui& rest) { rows.reset_mix_row(rest, view, actions); });
        });
    });
}

// One closure serves both the output and the input; the context's selection pointer decides which
// name is written.
void device_control_row(toolkit::Ui& region, const DeviceRowContext& context, const SettingsSheetRows& rows) {
    rows.device_row(region, context);
}

void device_status_row(toolkit::Ui& region, const DeviceStatus& status, ui_kit::LanguageCode language,
                       UiActions& actions) {
    rescan_devices_button(region, !status.scanning, actions, language);
    // Scanning takes precedence over the dropout count, and the button above is disabled
    // meanwhile. When idle with no dropouts only the button shows; with 3, the English text ends
    // in two spaces and "3", in the warning colour.
    if (status.scanning) {
        toolkit::label(region, app_text(language, "Scanning"));
    } else if (status.input_dropouts != 0) {
        toolkit::Label(app_text(language, "Input dropouts") + "  " + std::to_string(status.input_dropouts))
            .coloured(region.style().visuals.warn_fg_color)
            .show(region);
    }
}

}  // namespace veltrane
