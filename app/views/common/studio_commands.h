#pragma once
// The studio's twenty commands and their one table of key bindings: the keyboard handler the page calls once
// a frame, the rule that says when a command can run, and the action each command becomes. The menus, the
// toolbar and the listen chips run the same `queue_command` for clicks, and the shortcuts sheet shows the
// same table, so the keys that work and the keys that are shown never differ. UI thread; keeps nothing.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/input/key.h"
#include "toolkit/input/modifiers.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane::toolkit {
class Context;
}

namespace veltrane {

enum class StudioCommand : uint8_t {
    OpenAudio = 0,
    OpenProject = 1,
    SaveProject = 2,
    SaveProjectAs = 3,
    OpenReference = 4,
    Export = 5,
    LoadPreset = 6,
    SavePreset = 7,
    Settings = 8,
    Undo = 9,
    MixAssist = 10,
    Redo = 11,
    PlayPause = 12,
    CompareA = 13,
    CompareB = 14,
    Bypass = 15,
    MatchLevel = 16,
    PlaySofterPassage = 17,
    PlayLouderPassage = 18,
    FullSong = 19,
};

inline constexpr size_t kStudioCommandCount = 20;

// One row of the shortcut table. `modifiers.command` is the platform's primary modifier (Ctrl here).
struct ShortcutBinding {
    std::string_view name;  // application catalogue key
    ui_kit::IconId icon;
    StudioCommand command;
    toolkit::Modifiers modifiers;
    toolkit::Key key;
    bool single_key;  // no command modifier
};

// In matching order, which is also the shortcuts sheet's order: a row with more modifiers comes before the
// row it would otherwise shadow (Ctrl+Shift+S before Ctrl+S).
extern const std::array<ShortcutBinding, kStudioCommandCount> kShortcutBindings;

// The table row of a command.
const ShortcutBinding& binding_of(StudioCommand command);

// Whether the command exists in the plug-in editor: opening audio and projects, saving, exporting, play or
// pause and the passages belong to the standalone program.
bool command_available_hosted(StudioCommand command);

// Whether the command can run now.
bool command_enabled(StudioCommand command, const StudioView& view);

// Turns a command into its action, appended to `actions`; Settings opens the settings sheet through `page`.
void queue_command(StudioCommand command, const StudioView& view, PageState& page, UiActions& actions);

// Takes the frame's key presses that match a row and queues their commands. `space_taken`: a focused widget
// uses Space itself, so it does not play or pause. Automatic repeats are swallowed without firing; a press
// of a command that cannot run now is consumed all the same. Rows the plug-in editor lacks leave their keys
// in the input.
void handle_shortcuts(toolkit::Context& ctx, const StudioView& view, bool space_taken, PageState& page,
                      UiActions& actions);

// The key text of every row, in table order, for the shortcuts sheet.
std::array<std::string, kStudioCommandCount> shortcut_key_labels(ui_kit::LanguageCode language);

}  // namespace veltrane
