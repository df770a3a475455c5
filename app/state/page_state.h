#pragma once
// The page's own flags and the preset-library operation they may wait for: owned by the application object,
// lent to the page while it draws, read and written by the actions and the controller step. Plain data.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/state/stage_tab_state.h"

namespace veltrane {

// The preset-library request in flight and the entry it concerns.
struct PendingPresetOperation {
    enum Kind : uint8_t { SaveNew = 0, Rename = 1, Overwrite = 2, Delete = 3, None = 4 };
    uint8_t kind = None;
    std::array<uint8_t, 32> entry_key{};
};

// A block of page state that the page asks the controller to reset at the start of the next frame.
struct PageResetBlock {
    bool requested = false;
    std::vector<uint64_t> items;
    uint64_t first_count = 0;
    uint64_t second_count = 0;
    uint64_t generation = 0;  // advances with every reset
    uint8_t state = kIdle;
    static constexpr uint8_t kIdle = 2;
};

// What the unsaved-changes prompt is shown for.
enum class UnsavedPrompt : uint8_t { ForOpen = 0, ForQuit = 1, None = 2 };

inline constexpr uint8_t kNoSaveChoice = 2;  // the pending save choice holds the save-as byte below this

// The page's own flags: lent to the page while it draws, read and written by the actions and the
// controller step.
struct PageState {
    static constexpr uint64_t kMyPresetsSection = 1;

    bool welcome_open = false;
    bool library_hidden = false;
    bool meters_hidden = false;
    bool settings_open = false;
    bool export_open = false;
    UnsavedPrompt unsaved_prompt = UnsavedPrompt::None;
    uint8_t pending_save_choice = kNoSaveChoice;  // while set, the save-choice sheet shows

    std::vector<uint64_t> starred_presets;               // factory preset indices, ascending
    std::vector<std::string> starred_library_entries;    // decimal texts of the entries' identifiers
    uint8_t preset_sheet_mode = PendingPresetOperation::None;  // the preset name sheet shows below None
    std::array<uint8_t, 32> preset_sheet_key{};                 // the library entry the sheet concerns
    uint8_t preset_sheet_extra = 0;  // kept with the sheet for the view that opened it
    std::string preset_sheet_name;

    StageTabState stage_tabs;       // shared by the controls pane and the analysis panel
    bool comparison_shown = false;  // the Mix Assist comparison in place of the analysis panel

    // The preset library pane's filter.
    std::string search_text;  // as typed
    uint64_t section = 0;     // 0 all sounds, 1 my presets, 2 + g factory genre g
    bool favourites_only = false;
    bool search_open = false;

    // The information sheets, raised by the Help menu and the about sheet; each shows while its flag is set.
    bool show_keyboard_shortcuts = false;
    bool show_about = false;
    bool show_notices = false;
    uint8_t title_bar_changed = 0;  // the title bar's changed flag

    PageResetBlock reset_block;
};

}  // namespace veltrane
