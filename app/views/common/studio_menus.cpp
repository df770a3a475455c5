/*
 * Draws the menu rows from the current view and turns a click into a queued action or, for the
 * panels and Settings, a change of page state. Rows that stand for a studio command go through
 * command_menu_row, which takes name, icon, shortcut and enabled state from the shared table and
 * rule and ends in queue_command. The other rows are built in place and tested with
 * menu_item_clicked. Both paths close the open menus on a click. The view is only read, so rows
 * drawn after a click in the same pass still show the state before it.
 */
#include "app/views/common/studio_menus.h"

#include <string>

#include "app/state/dialog_kind.h"
#include "app/text/app_catalog.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/level_adjust.h"
#include "app/views/common/listen_modes.h"
#include "core/mixbus/patch.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/popup.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/menu/kit_menus.h"
#include "ui_kit/menu/menu_popup.h"

namespace veltrane {
namespace {

using toolkit::Ui;
using C = StudioCommand;

// The key is looked up in the application catalogue for the view's language. Check mark and
// shortcut are left as they come, for the caller to add.
ui_kit::MenuRow plain_row(const StudioView& view, std::string_view key, ui_kit::IconId icon, bool enabled = true) {
    ui_kit::MenuRow row = ui_kit::menu_row_label(std::string(translate_app_text(view.language, key)));
    row.icon = icon;
    row.enabled = enabled;
    return row;
}

// Closes all popups and not just the innermost, so a click inside a submenu also closes the menu
// that opened it.
void close_menus(Ui& ui) { toolkit::close_all_popups(ui.ctx()); }

// Whether the blend lies strictly between the two scenes.
bool blend_between(const StudioView& view) {
    // The ends are compared exactly: 0 is scene A and 1 is scene B, while 0.3 is a blend that
    // belongs to neither.
    const float morph = view.program.program.morph;
    return morph > 0.0f && morph < 1.0f;
}

// A command row's own look: the Mix Assist label follows the run, Play or pause its state, and the
// comparison, Bypass and Match level rows carry their check marks.
void apply_special_form(StudioCommand command, const StudioView& view, ui_kit::MenuRow& row) {
    const float morph = view.program.program.morph;
    switch (command) {
        case C::MixAssist:
            // A run that is armed wins over proposals on screen, so the row reads Cancel when both
            // hold. The command behind the row is the same toggle under each label.
            if (view.mix_assist_armed) row.label = translate_app_text(view.language, "Cancel");
            else if (view.proposals) row.label = translate_app_text(view.language, "End preview");
            break;
        case C::PlayPause:
            if (view.playing) row.icon = ui_kit::IconId::Pause;
            break;
        case C::CompareA:
            // With proposals exactly one of the two comparison rows is checked, because B tests
            // the negation of A. Without them both stay unchecked while the morph lies between the
            // scenes.
            row.checked = view.proposals ? view.my_version : morph == 0.0f;
            break;
        case C::CompareB:
            row.checked = view.proposals ? !view.my_version : morph == 1.0f;
            break;
        case C::Bypass:
            row.checked = bypass_on(view);
            break;
        case C::MatchLevel:
            row.checked = (view.compare & 1u) != 0;
            break;
        default:
            break;
    }
}

void submenu(Ui& ui, const StudioView& view, std::string_view key, const auto& content) {
    ui_kit::show_menu_popup(ui, std::string(translate_app_text(view.language, key)), content);
}

}  // namespace

void command_menu_row(StudioCommand command, Ui& ui, const StudioView& view, PageState& page, UiActions& actions) {
    // A command the plug-in editor lacks gets no row at all, while one that cannot run at the
    // moment keeps its row in a disabled state.
    if (view.hosted && !command_available_hosted(command)) return;
    const ShortcutBinding& binding = binding_of(command);
    ui_kit::MenuRow row = plain_row(view, binding.name, binding.icon, command_enabled(command, view));
    row.shortcut = ui_kit::KeyShortcut{binding.modifiers, binding.key};
    // Has to follow plain_row, because it replaces the label or icon that was set from the table.
    apply_special_form(command, view, row);
    if (ui_kit::show_menu_row(ui, row.enabled, row).clicked) {
        close_menus(ui);
        queue_command(command, view, page, actions);
    }
}

// Returns true in the pass in which the row is clicked, with the menus already closed, so the
// caller just has to queue its action.
bool menu_item_clicked(Ui& ui, const ui_kit::MenuRow& row) {
    if (!ui_kit::show_menu_row(ui, row.enabled, row).clicked) return false;
    close_menus(ui);
    return true;
}

void file_menu_items(Ui& ui, const StudioView& view, PageState& page, UiActions& actions) {
    const auto command = [&](StudioCommand c) { command_menu_row(c, ui, view, page, actions); };
    command(C::OpenProject);
    // An empty list leaves the submenu out, so there is no entry that opens onto nothing.
    if (!view.hosted && !view.recent_projects.empty()) {
        submenu(ui, view, "Recent projects", [&](Ui& rows) {
            // Open and Clear are the two kinds that queue something; a pass with another kind
            // changes nothing.
            const ui_kit::RecentProjectsChoice choice =
                ui_kit::recent_projects_menu(rows, app_catalog(view.language), view.recent_projects);
            if (choice.kind == ui_kit::RecentProjectsChoice::Kind::Open)
                actions.push_back(ui_action::OpenRecent{choice.index});
            else if (choice.kind == ui_kit::RecentProjectsChoice::Kind::Clear)
                actions.push_back(ui_action::ClearRecent{});
        });
    }
    command(C::OpenAudio);
    command(C::OpenReference);
    // The null test comes first, so without a reference the row is not drawn. Match tone in the
    // edit menu depends on the reference too but stays visible and disabled.
    if (view.reference != nullptr && menu_item_clicked(ui, plain_row(view, "Remove reference", ui_kit::IconId::Close)))
        actions.push_back(ui_action::RemoveReference{});
    // The command rows would hide themselves in the plug-in editor, but the demo row and the
    // separator would not; without this test two separators would follow each other there.
    if (!view.hosted) {
        if (menu_item_clicked(ui, plain_row(view, "Try the demo", ui_kit::IconId::Music)))
            actions.push_back(ui_action::TryDemo{});
        toolkit::separator(ui);
        command(C::SaveProject);
        command(C::SaveProjectAs);
        command(C::Export);
    }
    toolkit::separator(ui);
    command(C::LoadPreset);
    command(C::SavePreset);
    // Goes through a file dialog and waits for a running job to end, unlike the Save preset
    // command above, which depends on presets_working.
    if (menu_item_clicked(ui, plain_row(view, "Save preset file…", ui_kit::IconId::FilePlus, !view.job_active)))
        actions.push_back(ui_action::OpenDialog{DialogKind::SavePreset});
    toolkit::separator(ui);
    command(C::Settings);
}

void edit_menu_items(Ui& ui, const StudioView& view, PageState& page, UiActions& actions) {
    const auto command = [&](StudioCommand c) { command_menu_row(c, ui, view, page, actions); };
    command(C::Undo);
    command(C::Redo);
    command(C::MixAssist);
    if (can_adjust_level(view))
        submenu(ui, view, "Adjust level", [&](Ui& rows) { loudness_target_items(rows, view, actions); });
    toolkit::separator(ui);
    command(C::CompareA);
    command(C::CompareB);
    const bool session = view.proposals.has_value();
    const bool blending = blend_between(view);
    // This row and Keep blend are never enabled together: copying needs the morph at one end,
    // keeping needs it in between, and proposals on screen disable both. At a morph of 0.3 without
    // proposals, Keep blend alone can be clicked.
    if (menu_item_clicked(ui, plain_row(view, "Copy to other slot", ui_kit::IconId::Copy, !session && !blending)))
        actions.push_back(ui_action::Audition{audition::CopyScene{}});
    if (menu_item_clicked(ui, plain_row(view, "Keep blend", ui_kit::IconId::Check, !session && blending)))
        actions.push_back(ui_action::Audition{audition::BakeMorph{}});
    toolkit::separator(ui);
    // With proposals on screen, tone matching is offered for a selected proposal but not while the
    // user's own version is shown. Without proposals the reference alone decides.
    const bool own_version_shown = session && view.my_version;
    const bool can_match_tone = view.reference != nullptr && !own_version_shown;
    if (menu_item_clicked(ui, plain_row(view, "Match tone", ui_kit::IconId::LevelBars, can_match_tone)))
        actions.push_back(ui_action::MatchTone{});
    if (menu_item_clicked(ui, plain_row(view, "Reset sound", ui_kit::IconId::RotateClockwise)))
        actions.push_back(ui_action::Audition{audition::ResetProgram{}});
}

void view_menu_items(Ui& ui, const StudioView& view, PageState& page, UiActions& actions) {
    ui_kit::MenuRow presets = plain_row(view, "Presets", ui_kit::IconId::PanelLeft);
    // The page stores the hidden state, so the check mark is its negation. The click flips the
    // flag directly, without an action.
    presets.checked = !page.library_hidden;
    if (menu_item_clicked(ui, presets)) page.library_hidden = !page.library_hidden;
    ui_kit::MenuRow loudness = plain_row(view, "Loudness", ui_kit::IconId::PanelRight);
    loudness.checked = !page.meters_hidden;
    if (menu_item_clicked(ui, loudness)) page.meters_hidden = !page.meters_hidden;
    if (menu_item_clicked(ui, plain_row(view, "Reset meters", ui_kit::IconId::RotateClockwise)))
        actions.push_back(ui_action::ResetMeters{});
}

void listen_menu_items(Ui& ui, const StudioView& view, PageState& page, UiActions& actions) {
    const auto command = [&](StudioCommand c) { command_menu_row(c, ui, view, page, actions); };
    if (!view.hosted) {
        command(C::PlayPause);
        if (menu_item_clicked(ui, plain_row(view, "Stop", ui_kit::IconId::Stop))) actions.push_back(ui_action::Stop{});
        // With a live input these rows are left out rather than shown disabled; command_enabled
        // would refuse them in that case as well.
        if (!view.live) {
            command(C::PlaySofterPassage);
            command(C::PlayLouderPassage);
            command(C::FullSong);
        }
        toolkit::separator(ui);
    }
    command(C::MatchLevel);
    command(C::Bypass);
    toolkit::separator(ui);
    listen_mode_items(ui, view, actions);
}

void loudness_target_items(Ui& ui, const StudioView& view, UiActions& actions) {
    const std::string unit(translate_app_text(view.language, "LUFS"));
    for (const float target : {-18.0f, -14.0f, -12.0f, -9.0f}) {
        // The same number makes the label and the action's value, so the two cannot drift apart.
        // The label has no decimals, so a fractional target would need a different format here.
        ui_kit::MenuRow row = ui_kit::menu_row_label(format_decimal(view.language, target, 0) + " " + unit);
        row.icon = ui_kit::IconId::Gauge;
        if (menu_item_clicked(ui, row)) actions.push_back(ui_action::AdjustLevel{target});
    }
}

void listen_mode_items(Ui& ui, const StudioView& view, UiActions& actions) {
    for (const ListenModeRow& mode : kListenModes) {
        ui_kit::MenuRow row = plain_row(view, mode.name, mode.icon);
        row.checked = view.listen_mode == mode.mode;
        // The action sets comparison and listen mode together, so the current comparison bits are
        // passed back unchanged; Match level does the reverse and keeps the listen mode.
        if (menu_item_clicked(ui, row)) actions.push_back(ui_action::SetMonitoring{view.compare, mode.mode});
    }
}

}  // namespace veltrane
