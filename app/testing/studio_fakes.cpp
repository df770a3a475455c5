#include "app/testing/studio_fakes.h"

#include <algorithm>
#include <array>

#include "app/text/app_catalog.h"
#include "app/views/preferences/preference_selects.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/popup.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/components/select/select.h"
#include "ui_kit/components/settings_row.h"
#include "ui_kit/menu/menu_bar.h"
#include "ui_kit/menu/menu_popup.h"
#include "ui_kit/menu/menu_row.h"
#include "ui_kit/testing/fake_menus.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::testing {

using toolkit::Ui;
using ui_kit::testing::RecordedAction;

namespace {

// The position in this array is the listen mode number, 0 for stereo up to 3 for delta. The menu's
// check mark and the lookup in listen_mode_items both depend on it, so reordering the names breaks
// both.
constexpr std::array<std::string_view, 4> kListenModes = {"Stereo", "Mono", "Sides", "Delta"};
// The device arrays live until the program ends, so the lists given to a fake view stay valid
// whether or not the view copies them.
const std::array<std::string, 2> kOutputs = {"Built-in Audio", "USB Interface"};
const std::array<std::string, 1> kInputs = {"USB Interface"};

std::string app_text(ui_kit::LanguageCode language, std::string_view key) {
    return std::string(translate_app_text(language, key));
}

ui_kit::SelectOptions fake_select(std::string_view id, float width) {
    ui_kit::SelectOptions options;
    options.id_salt = toolkit::WidgetId::from_text(id).value();
    options.width = width;
    options.size = ui_kit::ControlSize::Medium;
    return options;
}

// A select over `labels` whose pick moves `index`; true when it changed.
bool fake_choice(Ui& region, std::string_view id, float width, const std::vector<std::string>& labels, size_t& index) {
    std::vector<ui_kit::SelectOption> options;
    for (const std::string& label : labels) options.push_back({std::nullopt, label});
    // The select works on a copy, and the caller's index changes only when a change is reported
    // together with a selection. The index may lie past the last label, as it does for a buffer
    // size that is not in the list.
    std::optional<size_t> selection = index;
    const bool changed = ui_kit::show_select(region, fake_select(id, width), selection, options).changed;
    if (changed && selection) index = *selection;
    return changed;
}

void device_select(Ui& region, const DeviceRowContext& context) {
    // "System default" first, then the devices; a chosen device missing from the list shows as unavailable.
    std::vector<std::string> labels = {app_text(context.language, "System default")};
    labels.insert(labels.end(), context.devices.begin(), context.devices.end());
    size_t index = 0;
    // An empty selection means the system default and keeps index 0.
    if (*context.selection) {
        const auto found = std::find(context.devices.begin(), context.devices.end(), **context.selection);
        // Device positions are shifted by one because label 0 is the default. With the two fake
        // outputs, "USB Interface" is found at 1 and becomes index 2; a missing device gives 2 + 1
        // = 3, exactly where the extra "Device unavailable" label is appended.
        index = static_cast<size_t>(found - context.devices.begin()) + 1;
        if (found == context.devices.end()) labels.push_back(app_text(context.language, "Device unavailable"));
    }
    // The upper bound leaves out the "Device unavailable" row: with two devices its index 3 would
    // read devices[2], past the end. Picking it therefore leaves the selection as it was.
    if (fake_choice(region, std::string("vlt.device.") + std::string(context.key), 248.0f, labels, index) &&
        index <= context.devices.size())
        *context.selection = index == 0 ? std::nullopt : std::optional<std::string>(context.devices[index - 1]);
}

void title_bar_menus(Ui& region, const TitleBarFrame& frame) {
    const std::vector<std::string> titles(frame.menu_titles.begin(), frame.menu_titles.end());
    ui_kit::show_menu_strip(region, titles, [&](Ui& headings) {
        for (size_t i = 0; i < titles.size(); ++i) {
            ui_kit::show_menu_popup(headings, titles[i], [&](Ui& menu) {
                // The third menu lists the listen modes and checks the current one; the other
                // menus get a single row that repeats their title. Clicks on these rows are
                // ignored.
                if (i == 2) {
                    for (size_t mode = 0; mode < kListenModes.size(); ++mode) {
                        ui_kit::MenuRow row = ui_kit::menu_row_label(app_text(frame.view->language, kListenModes[mode]));
                        row.checked = mode == frame.view->listen_mode;
                        ui_kit::show_menu_row(menu, true, row);
                    }
                } else {
                    ui_kit::show_menu_row(menu, true, ui_kit::menu_row_label(titles[i]));
                }
            });
        }
    });
}

}  // namespace

StudioView fake_studio_view(ui_kit::LanguageCode language) {
    StudioView view;
    view.language = language;
    view.program.can_undo = true;
    view.devices = {kOutputs, kInputs};
    // No input is chosen, the output is the first fake device, and the buffer is 256 frames.
    view.route = {std::nullopt, std::string("Built-in Audio"), 256};
    return view;
}

TitleBarContent StudioFakes::title_bar_frame() {
    return [this](Ui& region, const TitleBarFrame& frame) {
        calls.push_back("title_bar_frame");
        // Titles and buttons are copied into containers owned by the record, so a test can inspect
        // them after the frame's own data has gone. The rectangle is taken before anything is
        // drawn in the region.
        title_bars.push_back({frame.drag_allowed, frame.maximized, frame.mode,
                              {frame.menu_titles.begin(), frame.menu_titles.end()},
                              {frame.window_buttons.begin(), frame.window_buttons.end()}, frame.colours,
                              region.max_rect()});
        *frame.changed |= title_bar_changes;
        region.horizontal([&](Ui& row) {
            // The band is dark in either theme: its menus are drawn in the dark theme.
            ui_kit::with_scoped_theme(row, ui_kit::dark_theme(), nullptr, [&](Ui& menus) { title_bar_menus(menus, frame); });
            row.add_space(16.0f);
            toolkit::Label("Night Drive master").coloured(frame.colours.weak_text).show(row);
        });
        // A positive height asks for extra space after the row, which lets a test see how the
        // title bar copes with taller content.
        if (title_bar_content_height > 0.0f) region.allocate_space({10.0f, title_bar_content_height});
    };
}

SettingsSheetRows StudioFakes::settings_rows() {
    SettingsSheetRows rows;
    rows.language_row = [this](Ui& region, const StudioView& view, UiActions&) {
        calls.push_back("language_row");
        const std::vector<std::string> names = {"English", "中文（简体）", "中文（繁體）", "日本語", "한국어",
                                                "Deutsch", "Français", "Español", "Português", "Русский"};
        // Clamped to the last name, so a language code of 12 shows entry 9. A pick moves only this
        // local index: no SetLanguage action is queued and the view keeps its language.
        size_t index = std::min<size_t>(view.language, names.size() - 1);
        fake_choice(region, "vlt.language", 180.0f, names, index);
    };
    rows.audio_devices_head = [this](Ui& region, const StudioView& view, UiActions&,
                                     const std::function<void(Ui&)>& status_row) {
        calls.push_back("audio_devices_head");
        toolkit::Label(app_text(view.language, "Audio devices")).made_strong().show(region);
        // The caller's status row is run here inside a horizontal layout, so the fake heading
        // still shows the real status content.
        region.horizontal(status_row);
    };
    rows.device_row = [this](Ui& region, const DeviceRowContext& context) {
        // The key is part of the log entry, so a test can tell the device rows apart.
        calls.push_back("device_row " + std::string(context.key));
        // A preset pick for this key is written straight to the selection and no select is drawn.
        // It stays in the map, so it is applied again on the next draw. Without one, the row works
        // as an interactive select.
        if (const auto pick = device_picks.find(std::string(context.key)); pick != device_picks.end())
            *context.selection = pick->second;
        else
            device_select(region, context);
    };
    rows.buffer_row = [this](Ui& region, const StudioView& view, uint32_t& frames) {
        calls.push_back("buffer_row");
        // A preset buffer size replaces the select altogether and is assigned on every draw until
        // it is cleared.
        if (buffer_pick) {
            frames = *buffer_pick;
            return;
        }
        std::vector<std::string> labels;
        for (const uint32_t size : kBufferSizes)
            labels.push_back(buffer_size_label(view.language, size));
        // A frame count that is not in kBufferSizes gives an index equal to the list's size, one
        // past the last label. The bound in the condition below keeps that index from being used
        // to read the list.
        size_t index = static_cast<size_t>(std::ranges::find(kBufferSizes, frames) - std::begin(kBufferSizes));
        if (fake_choice(region, "vlt.buffer", 140.0f, labels, index) && index < std::size(kBufferSizes))
            frames = kBufferSizes[index];
    };
    rows.source_label_cell = [this](Ui& region, const StudioView& view, UiActions&) {
        calls.push_back("source_label_cell");
        toolkit::Label(app_text(view.language, view.live ? "Live input" : "Demo")).show(region);
    };
    // The actions parameter is unnamed and the button's result is dropped, so clicking it queues
    // nothing.
    rows.reset_mix_row = [this](Ui& region, const StudioView& view, UiActions&) {
        calls.push_back("reset_mix_row");
        ui_kit::show_settings_row(region, ui_kit::IconId::RotateClockwise, app_text(view.language, "Reset mix"),
                                  std::nullopt, [&](Ui& control) {
                                      ui_kit::ButtonSpec reset;
                                      reset.label = app_text(view.language, "Reset mix");
                                      ui_kit::show_button(control, reset);
                                  });
    };
    return rows;
}

std::function<void(Ui&)> StudioFakes::header_buttons() {
    return [this](Ui& region) {
        calls.push_back("header_buttons");
        // Both buttons are there for layout only; their clicks are discarded.
        region.horizontal([](Ui& row) {
            for (const ui_kit::IconId icon : {ui_kit::IconId::Search, ui_kit::IconId::Plus}) {
                ui_kit::IconButtonOptions options;
                options.glyph = icon;
                options.size = ui_kit::IconButtonSize::Medium;
                ui_kit::icon_button(row, options);
            }
        });
    };
}

PopupRows StudioFakes::preset_context_menu() {
    return [this](Ui& region, UiActions& actions) {
        calls.push_back("preset_context_menu");
        // Rename, Overwrite and Delete open the preset sheet in modes 1, 2 and 3.
        const std::array<std::string_view, 4> rows = {"Favorites", "Rename", "Overwrite", "Delete"};
        for (size_t i = 0; i < rows.size(); ++i) {
            ui_kit::MenuRow row = ui_kit::menu_row_label(std::string(rows[i]));
            row.danger = i == 3;
            // The row position doubles as the sheet mode, so clicking "Delete" at position 3
            // queues OpenPresetSheet with mode 3. "Favorites" at 0 is left out because mode 0
            // means saving a new preset.
            if (ui_kit::show_menu_row(region, true, row).clicked && i > 0)
                actions.push_back(ui_action::OpenPresetSheet{static_cast<uint8_t>(i)});
        }
    };
}

PopupRows StudioFakes::loudness_target_items() {
    return [this](Ui& region, UiActions& actions) {
        calls.push_back("loudness_target_items");
        // The list is local to one draw, so a recorded click is turned into an action once and not
        // repeated in the next frame.
        std::vector<RecordedAction> recorded;
        ui_kit::testing::loudness_target_items(region, recorded);
        // The kit's fake reports its choice as text: a payload of "-14" becomes AdjustLevel with
        // -14.0. The text must start with a number, since std::stof throws otherwise.
        for (const RecordedAction& action : recorded)
            actions.push_back(ui_action::AdjustLevel{std::stof(action.payload)});
    };
}

ListenModeRows StudioFakes::listen_mode_items() {
    return [this](Ui& region, const StudioView& view, UiActions& actions) {
        calls.push_back("listen_mode_items");
        std::vector<RecordedAction> recorded;
        // The cast needs the kit's ListenMode values to be numbered like the view's listen_mode.
        const auto mode = static_cast<ui_kit::testing::ListenMode>(view.listen_mode);
        ui_kit::testing::listen_mode_items(region, app_catalog(view.language), mode, recorded);
        for (const RecordedAction& action : recorded) {
            // The payload is looked up among the untranslated names, so "Sides" gives 2 and queues
            // SetMonitoring{0, 2}. The compare value is 0 in each action queued here, whatever the
            // view's current setting is.
            const auto index = std::find(kListenModes.begin(), kListenModes.end(), action.payload) - kListenModes.begin();
            actions.push_back(ui_action::SetMonitoring{0, static_cast<uint8_t>(index)});
        }
    };
}

}  // namespace veltrane::testing
