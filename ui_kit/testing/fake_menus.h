#pragma once
// Fakes of the application's menus on the kit menus: a title bar with File (shortcuts and the "Recent
// projects" submenu), Edit (a disabled first row, Ctrl+↑, the "Adjust level" submenu of loudness targets),
// Listen (the listening modes, the current one checked), View and the kit's Help rows; and a preset row
// whose secondary click opens a context menu run through the keyboard step directly (no bar). Every
// choice is recorded in an action list by name and payload.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/ui/ui.h"
#include "ui_kit/i18n/text_catalog.h"
#include "ui_kit/menu/kit_menus.h"

namespace veltrane::ui_kit::testing {

struct RecordedAction {
    std::string name;  // "OpenRecent", "AdjustLevel", "SetMonitoring", …
    std::string payload;
    friend bool operator==(const RecordedAction&, const RecordedAction&) = default;
};

enum class ListenMode : uint8_t { Stereo, Mono, Sides, Delta };

struct FakeTitleBar {
    LanguageCode language = language::English;
    std::vector<std::string> recent = {"/home/mia/Mixes/Night Drive master.vlt", "/home/mia/Mixes/Harbour lights.vlt",
                                       "/home/mia/Mixes/Ember (radio edit).vlt"};
    ListenMode listen = ListenMode::Stereo;
    bool edit_enabled = true;      // false: the Edit heading is drawn disabled
    int extra_edit_rows = 0;       // further Edit rows with shortcuts (for long menus)
    HelpMenuFlags help;
    std::vector<RecordedAction> actions;
    std::optional<toolkit::WidgetId> bar_id;  // the bar's region, once drawn
};

// The five heading labels in the bar's language.
std::vector<std::string> fake_heading_labels(LanguageCode language);
// The strip with the five menus.
void show_fake_title_bar(toolkit::Ui& region, FakeTitleBar& bar);
// The listening-mode rows: "Stereo", "Mono", "Sides", "Delta", the current one checked; a click closes the
// menu and records SetMonitoring with the mode.
void listen_mode_items(toolkit::Ui& region, const TextCatalog& catalog, ListenMode current,
                       std::vector<RecordedAction>& actions);
// The loudness target rows: −18, −14, −12 and −9 LUFS; a click closes the menu and records AdjustLevel with
// the target.
void loudness_target_items(toolkit::Ui& region, std::vector<RecordedAction>& actions);
// A preset row ("Warm master"); a secondary click opens its context menu: "Favorites", "Rename",
// "Overwrite" and "Delete" (a danger row). Returns the row's response.
toolkit::Response show_fake_preset_row(toolkit::Ui& region, LanguageCode language, std::vector<RecordedAction>& actions);

}  // namespace veltrane::ui_kit::testing
