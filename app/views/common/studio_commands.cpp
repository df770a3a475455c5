/*
 * Leads from a key press to a queued action. handle_shortcuts walks the binding table and takes
 * matching presses out of the input, command_enabled decides from the view whether the command may
 * run, and queue_command appends the action or, for Settings, changes the page state.
 * queue_command does not ask command_enabled itself, so a caller has to do that first. Rows are
 * handled in table order, so two commands pressed in one frame are queued in that order and not in
 * the order of the presses.
 */
#include "app/views/common/studio_commands.h"

#include "app/state/dialog_kind.h"
#include "app/views/common/view_utilities.h"
#include "core/mixbus/patch.h"
#include "engine/analysis/track_analysis.h"
#include "toolkit/context.h"
#include "ui_kit/button/shortcut_label.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane {
namespace {

using toolkit::Key;
using toolkit::Modifiers;
using C = StudioCommand;

// The values are positional: Alt is first, Shift third and the command modifier fifth, so a change
// to the field order of Modifiers would change these bindings.
constexpr Modifiers kCommand{false, false, false, false, true};
constexpr Modifiers kCommandShift{false, false, true, false, true};
constexpr Modifiers kCommandAlt{true, false, false, false, true};
constexpr Modifiers kShift = Modifiers::with_shift();
constexpr Modifiers kNone = Modifiers::none();

// Whether the held modifiers of a key press fit a row: Alt and Shift agree; a command row needs Ctrl or the
// command modifier held, any other row neither.
bool modifiers_fit(Modifiers held, Modifiers row) {
    // Alt and Shift must match exactly, so Ctrl+Shift+S fits the Save project as row but not the
    // Ctrl+S row, and Ctrl+Space does not fit the plain Space row.
    if (held.alt != row.alt || held.shift != row.shift) return false;
    const bool command_held = held.ctrl || held.command;
    return command_held == (row.command || row.ctrl);
}

// The member pointer lets both passage commands share one null check. Without an analysis the
// result is empty, which disables the command in command_enabled and makes push_selection queue
// nothing.
std::optional<Passage> analysis_passage(const StudioView& view, std::optional<Passage> TrackAnalysis::*field) {
    if (view.analysis == nullptr) return std::nullopt;
    return view.analysis->*field;
}

// The softer of the two passages the analysis suggests is the one that is not the loudest.
constexpr auto kSofterPassage = &TrackAnalysis::second_passage;
constexpr auto kLouderPassage = &TrackAnalysis::loudest_passage;

void push_dialog(UiActions& actions, DialogKind kind) {
    actions.push_back(ui_action::OpenDialog{kind});
}

void push_selection(UiActions& actions, std::optional<Passage> passage) {
    // An empty passage must not reach the action, because Full song queues SetSelection without a
    // passage to drop the selection.
    if (passage) actions.push_back(ui_action::SetSelection{passage});
}

}  // namespace

// The last field is set by hand and is true for the rows without the command modifier, Shift+B
// included, so it has to change together with the modifiers.
const std::array<ShortcutBinding, kStudioCommandCount> kShortcutBindings{{
    {"Open audio", ui_kit::IconId::FileAudio, C::OpenAudio, kCommandShift, Key::O, false},
    {"Open project", ui_kit::IconId::FolderOpen, C::OpenProject, kCommand, Key::O, false},
    {"Save project as…", ui_kit::IconId::Pencil, C::SaveProjectAs, kCommandShift, Key::S, false},
    {"Save project", ui_kit::IconId::Save, C::SaveProject, kCommand, Key::S, false},
    {"Open reference", ui_kit::IconId::FileAudio, C::OpenReference, kCommand, Key::R, false},
    {"Export", ui_kit::IconId::FileExport, C::Export, kCommand, Key::E, false},
    {"Load preset", ui_kit::IconId::FileImport, C::LoadPreset, kCommand, Key::L, false},
    {"Save preset", ui_kit::IconId::Save, C::SavePreset, kCommandAlt, Key::S, false},
    {"Settings", ui_kit::IconId::Settings, C::Settings, kCommand, Key::Comma, false},
    {"Redo", ui_kit::IconId::Redo, C::Redo, kCommandShift, Key::Z, false},
    {"Undo", ui_kit::IconId::Undo, C::Undo, kCommand, Key::Z, false},
    {"Mix Assist", ui_kit::IconId::Waveform, C::MixAssist, kCommandShift, Key::M, false},
    {"Play or pause", ui_kit::IconId::Play, C::PlayPause, kNone, Key::Space, true},
    {"Bypass", ui_kit::IconId::Power, C::Bypass, kShift, Key::B, true},
    {"Match level", ui_kit::IconId::SlidersVertical, C::MatchLevel, kNone, Key::M, true},
    {"Compare A", ui_kit::IconId::ArrowUp, C::CompareA, kNone, Key::A, true},
    {"Compare B", ui_kit::IconId::ArrowDown, C::CompareB, kNone, Key::B, true},
    {"Play a softer passage", ui_kit::IconId::VolumeLow, C::PlaySofterPassage, kNone, Key::Num1, true},
    {"Play a louder passage", ui_kit::IconId::VolumeHigh, C::PlayLouderPassage, kNone, Key::Num2, true},
    {"Full song", ui_kit::IconId::Music, C::FullSong, kNone, Key::Num3, true},
}};

const ShortcutBinding& binding_of(StudioCommand command) {
    // Searches by command because the table is not in enum order: Redo has the value 11 but sits
    // at index 9, so indexing by value would return the wrong row.
    for (const ShortcutBinding& row : kShortcutBindings)
        if (row.command == command) return row;
    return kShortcutBindings.front();  // unreachable: every command has its row
}

bool command_available_hosted(StudioCommand command) {
    switch (command) {
        case C::OpenAudio:
        case C::OpenProject:
        case C::SaveProject:
        case C::SaveProjectAs:
        case C::Export:
        case C::PlayPause:
        case C::PlaySofterPassage:
        case C::PlayLouderPassage:
        case C::FullSong:
            return false;
        // A newly added command counts as available in the plug-in editor unless it is listed
        // above.
        default:
            return true;
    }
}

bool command_enabled(StudioCommand command, const StudioView& view) {
    switch (command) {
        case C::SaveProject:
        case C::SaveProjectAs:
        case C::Export:
            return !view.live && view.duration > 0.0f && !view.job_active;
        case C::OpenReference:
        case C::LoadPreset:
            return !view.job_active;
        case C::SavePreset:
            return !view.presets_working;
        case C::Undo:
            return view.program.can_undo;
        case C::Redo:
            return view.program.can_redo;
        case C::PlaySofterPassage:
            return !view.live && analysis_passage(view, kSofterPassage).has_value();
        case C::PlayLouderPassage:
            return !view.live && analysis_passage(view, kLouderPassage).has_value();
        case C::FullSong:
            // There has to be a selection to drop; without one the command would change nothing.
            return !view.live && view.selection.has_value();
        // The remaining commands do not depend on the view: opening audio or a project, for
        // example, stays enabled while a job is active.
        default:
            return true;
    }
}

void queue_command(StudioCommand command, const StudioView& view, PageState& page, UiActions& actions) {
    using namespace ui_action;
    // There is no default branch, so a compiler that checks enum switches can point out a new
    // command that has no action yet.
    switch (command) {
        case C::OpenAudio: return push_dialog(actions, DialogKind::OpenAudio);
        case C::OpenProject: return push_dialog(actions, DialogKind::OpenProject);
        case C::OpenReference: return push_dialog(actions, DialogKind::Reference);
        case C::LoadPreset: return push_dialog(actions, DialogKind::LoadPreset);
        // Both ways of saving share one action and differ in its value: 0 for Save project, 1 for
        // Save project as.
        case C::SaveProject: actions.push_back(SaveProject{0}); return;
        case C::SaveProjectAs: actions.push_back(SaveProject{1}); return;
        case C::Export: actions.push_back(OpenExport{}); return;
        case C::SavePreset: actions.push_back(OpenPresetSheet{}); return;
        case C::Settings: page.settings_open = true; return;
        case C::Undo: actions.push_back(Audition{audition::Undo{}}); return;
        case C::Redo: actions.push_back(Audition{audition::Redo{}}); return;
        case C::MixAssist: actions.push_back(ToggleMixAssist{}); return;
        case C::PlayPause: actions.push_back(PlayPause{}); return;
        case C::CompareA:
        case C::CompareB: {
            const bool a = command == C::CompareA;
            // With proposals on screen, A is the user's own version and B the selected proposal.
            if (view.proposals) {
                actions.push_back(CompareMyVersion{static_cast<uint8_t>(a ? 1 : 0)});
            } else {
                actions.push_back(Audition{audition::SelectScene{a ? SceneSlot::A : SceneSlot::B}});
            }
            return;
        }
        case C::Bypass:
            // Sends the opposite of the state in the view, 0 when bypass is on and 1 when it is
            // off. The view does not change here, so handling the command twice against the same
            // view sends the same value twice and does not toggle back.
            actions.push_back(Audition{audition::SetValue{bypass_on(view) ? 0.0f : 1.0f, ParamId::Bypass}});
            return;
        case C::MatchLevel:
            // Flips bit 0 and keeps the other bits, so 2 becomes 3 and 3 becomes 2. The action
            // carries the listen mode as well, so the current one is passed along to keep it.
            actions.push_back(SetMonitoring{static_cast<uint8_t>(view.compare ^ 1u), view.listen_mode});
            return;
        case C::PlaySofterPassage: return push_selection(actions, analysis_passage(view, kSofterPassage));
        case C::PlayLouderPassage: return push_selection(actions, analysis_passage(view, kLouderPassage));
        case C::FullSong: actions.push_back(SetSelection{}); return;
    }
}

void handle_shortcuts(toolkit::Context& ctx, const StudioView& view, bool space_taken, PageState& page,
                      UiActions& actions) {
    toolkit::InputState& input = ctx.input();
    for (const ShortcutBinding& row : kShortcutBindings) {
        if (view.hosted && !command_available_hosted(row.command)) continue;
        // Skipping the whole row, and not just the command, leaves the Space press in the input
        // for the focused widget.
        if (!view.hosted && space_taken && row.command == C::PlayPause) continue;
        bool fired = false;
        // Returning true removes the event. Key releases and presses that do not fit the row stay
        // for the rows and readers that follow.
        input.remove_events([&](const toolkit::Event& event) {
            const auto* key = std::get_if<toolkit::KeyEvent>(&event);
            if (key == nullptr || !key->pressed || key->key != row.key || !modifiers_fit(key->modifiers, row.modifiers))
                return false;
            // Holding Ctrl+Z therefore gives one undo. The flag also merges presses: two within
            // the same frame queue the command once, and a repeat after a real press does not
            // cancel it.
            fired = fired || !key->repeat;
            return true;
        });
        // All rows are judged by the same view, since actions are queued here and not carried out:
        // Redo and Undo pressed in one frame are both tested against the state before either has
        // run.
        if (fired && command_enabled(row.command, view)) queue_command(row.command, view, page, actions);
    }
}

std::array<std::string, kStudioCommandCount> shortcut_key_labels(ui_kit::LanguageCode language) {
    std::array<std::string, kStudioCommandCount> labels;
    // Index i stands for row i of the table, not for the command with the value i.
    for (size_t i = 0; i < kStudioCommandCount; ++i)
        labels[i] = ui_kit::shortcut_label(language, {kShortcutBindings[i].modifiers, kShortcutBindings[i].key});
    return labels;
}

}  // namespace veltrane
