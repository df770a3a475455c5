/*
 * Builds a title bar with menus and a preset row with a context menu, whose commands are recorded
 * instead of carried out. show_fake_title_bar makes the catalogue and the heading labels on each
 * call and gives every heading a function that fills its popup. Clicked rows append a
 * RecordedAction to the caller's list, with a name and a value that do not depend on the display
 * language. Most rows go through show_fake_row; those that need a value or a flag it lacks build
 * their MenuRow directly.
 */
#include "ui_kit/testing/fake_menus.h"

#include <array>

#include "toolkit/ui/button.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/popup.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/menu/menu_bar.h"
#include "ui_kit/menu/menu_popup.h"
#include "ui_kit/menu/menu_row.h"
#include "ui_kit/testing/fake_app_catalog.h"

namespace veltrane::ui_kit::testing {

using toolkit::Key;
using toolkit::Modifiers;
using toolkit::Ui;

namespace {

// The order has to follow the values of ListenMode, because listen_mode_items compares the index
// with the enum. Each text is catalogue key and recorded value at once.
constexpr std::array<std::string_view, 4> kListenModes = {"Stereo", "Mono", "Sides", "Delta"};
constexpr std::array<int, 4> kLoudnessTargets = {-18, -14, -12, -9};  // LUFS

// Filled by position in the menus below, so the order of the fields matters. The defaults let a
// plain row give only its text and icon.
struct FakeRow {
    // The untranslated key: it is looked up for display and recorded as it stands.
    std::string_view text;
    IconId icon;
    std::optional<KeyShortcut> shortcut{};
    bool enabled = true;
    bool checked = false;
};

constexpr Modifiers kCtrl = Modifiers::with_ctrl();
constexpr Modifiers kCtrlShift = kCtrl.plus(Modifiers::with_shift());

// Shows a row of the fake menus; a click closes the menus and records the row's text as the action.
void show_fake_row(Ui& region, const TextCatalog& catalog, const FakeRow& fake, std::vector<RecordedAction>& actions) {
    // Only the label is translated. The action recorded further down uses the key, so the same
    // click gives the same record in German and in English.
    MenuRow row = menu_row_label(std::string(translate_text(catalog, fake.text)));
    row.icon = fake.icon;
    row.shortcut = fake.shortcut;
    row.enabled = fake.enabled;
    row.checked = fake.checked;
    if (show_menu_row(region, true, row).clicked) {
        actions.push_back({std::string(fake.text), ""});
        toolkit::close_all_popups(region.ctx());
    }
}

void file_menu(Ui& region, FakeTitleBar& bar, const TextCatalog& catalog) {
    show_fake_row(region, catalog, {"New project", IconId::FilePlus, KeyShortcut{kCtrl, Key::N}}, bar.actions);
    show_fake_row(region, catalog, {"Open project…", IconId::FolderOpen, KeyShortcut{kCtrl, Key::O}}, bar.actions);
    // The submenu reports a choice instead of recording it itself. Open is recorded with the
    // project's index as text, Clear with an empty value, and any other kind leaves the list as it
    // is.
    show_menu_popup(region, std::string(translate_text(catalog, "Recent projects")), [&](Ui& submenu) {
        const RecentProjectsChoice choice = recent_projects_menu(submenu, catalog, bar.recent);
        if (choice.kind == RecentProjectsChoice::Kind::Open) bar.actions.push_back({"OpenRecent", std::to_string(choice.index)});
        if (choice.kind == RecentProjectsChoice::Kind::Clear) bar.actions.push_back({"ClearRecent", ""});
    });
    show_fake_row(region, catalog, {"Save project", IconId::Save, KeyShortcut{kCtrl, Key::S}}, bar.actions);
    show_fake_row(region, catalog, {"Export…", IconId::FileExport, KeyShortcut{kCtrl, Key::E}}, bar.actions);
    toolkit::separator(region);
    show_fake_row(region, catalog, {"Quit", IconId::LogOut, KeyShortcut{kCtrl, Key::Q}}, bar.actions);
}

void edit_menu(Ui& region, FakeTitleBar& bar, const TextCatalog& catalog) {
    // The trailing false is the enabled field, so Undo is shown as a disabled row.
    show_fake_row(region, catalog, {"Undo", IconId::Undo, KeyShortcut{kCtrl, Key::Z}, false}, bar.actions);
    show_fake_row(region, catalog, {"Redo", IconId::Redo, KeyShortcut{kCtrlShift, Key::Z}}, bar.actions);
    show_fake_row(region, catalog, {"Copy settings", IconId::Copy, KeyShortcut{kCtrl, Key::C}}, bar.actions);
    show_fake_row(region, catalog, {"Paste settings", IconId::Clipboard, KeyShortcut{kCtrl, Key::V}}, bar.actions);
    show_fake_row(region, catalog, {"Raise ceiling", IconId::ArrowUp, KeyShortcut{kCtrl, Key::ArrowUp}}, bar.actions);
    // Adds as many rows as the caller asks for, none for zero, which makes the menu as long as
    // needed. Their labels are not looked up in the catalogue.
    for (int i = 0; i < bar.extra_edit_rows; ++i) {
        // Counts on F1 to F12 having consecutive values in Key. The remainder wraps the shortcut:
        // row 12 gets F12 and row 13 gets F1 again, while the recorded number keeps counting.
        const Key key = static_cast<Key>(static_cast<int>(Key::F1) + i % 12);
        MenuRow row = menu_row_label("Snapshot " + std::to_string(i + 1));
        row.icon = IconId::Bookmark;
        row.shortcut = KeyShortcut{kCtrl, key};
        if (show_menu_row(region, true, row).clicked) bar.actions.push_back({"RecallSnapshot", std::to_string(i + 1)});
    }
    show_menu_popup(region, std::string(translate_text(catalog, "Adjust level")),
                    [&](Ui& submenu) { loudness_target_items(submenu, bar.actions); });
    show_fake_row(region, catalog, {"Reset chain", IconId::RotateClockwise}, bar.actions);
}

void view_menu(Ui& region, FakeTitleBar& bar, const TextCatalog& catalog) {
    show_fake_row(region, catalog, {"Zoom in", IconId::ZoomIn, KeyShortcut{kCtrl, Key::Plus}}, bar.actions);
    show_fake_row(region, catalog, {"Zoom out", IconId::ZoomOut, KeyShortcut{kCtrl, Key::Minus}}, bar.actions);
    // The empty shortcut is written out because the enabled and checked values after it are given
    // by position.
    show_fake_row(region, catalog, {"Show meters", IconId::Gauge, std::nullopt, true, true}, bar.actions);
    // Empty modifiers: the shortcut is F11 alone, without Ctrl.
    show_fake_row(region, catalog, {"Full screen", IconId::Fullscreen, KeyShortcut{{}, Key::F11}}, bar.actions);
}

}  // namespace

// A click on the second row, "-14 LUFS", records AdjustLevel with the value "-14", without the
// unit.
void loudness_target_items(Ui& region, std::vector<RecordedAction>& actions) {
    for (const int target : kLoudnessTargets) {
        MenuRow row = menu_row_label(std::to_string(target) + " LUFS");
        row.icon = IconId::Gauge;
        if (show_menu_row(region, true, row).clicked) {
            actions.push_back({"AdjustLevel", std::to_string(target)});
            toolkit::close_all_popups(region.ctx());
        }
    }
}

// show_fake_title_bar pairs these labels with its menus by index, so a new or moved heading has to
// change in both places. File, Edit and Help come from the kit's own texts, Listen and View from
// the fake catalogue.
std::vector<std::string> fake_heading_labels(LanguageCode language) {
    const TextCatalog catalog = fake_app_catalog(language);
    return {std::string(translate_kit_key(language, "menu.file")), std::string(translate_kit_key(language, "menu.edit")),
            std::string(translate_text(catalog, "Listen")), std::string(translate_text(catalog, "View")),
            std::string(translate_kit_key(language, "menu.help"))};
}

void listen_mode_items(Ui& region, const TextCatalog& catalog, ListenMode current, std::vector<RecordedAction>& actions) {
    for (size_t i = 0; i < kListenModes.size(); ++i) {
        MenuRow row = menu_row_label(std::string(translate_text(catalog, kListenModes[i])));
        row.icon = IconId::Headphones;
        // At most one row is checked: a mode with the value 2 checks "Sides". The mode itself is
        // not changed by a click, only the wish is recorded, so the check mark moves when the
        // caller passes another mode.
        row.checked = static_cast<size_t>(current) == i;
        if (show_menu_row(region, true, row).clicked) {
            actions.push_back({"SetMonitoring", std::string(kListenModes[i])});
            toolkit::close_all_popups(region.ctx());
        }
    }
}

void show_fake_title_bar(Ui& region, FakeTitleBar& bar) {
    // The menu functions capture the catalogue and labels by reference, so they may only run while
    // this call lasts.
    const TextCatalog catalog = fake_app_catalog(bar.language);
    const std::vector<std::string> labels = fake_heading_labels(bar.language);
    show_menu_strip(region, labels, [&](Ui& headings) {
        // Hands the strip's id back to the owner of the bar, refreshed each time the headings are
        // built.
        bar.bar_id = headings.id();
        show_menu_popup(headings, labels[0], [&](Ui& menu) { file_menu(menu, bar, catalog); });
        // Edit stands in a region of its own, so that it keeps its id when it is drawn disabled.
        Ui edit = headings.child(headings.available_rect(), headings.layout());
        // Applied to the child region only, so the headings after Edit keep their own state.
        edit.set_enabled(bar.edit_enabled);
        show_menu_popup(edit, labels[1], [&](Ui& menu) { edit_menu(menu, bar, catalog); });
        // Edit was drawn in the child region, so the cursor of the headings is moved past it by
        // hand; otherwise Listen would be placed over it.
        headings.advance_cursor_after_rect(edit.min_rect());
        show_menu_popup(headings, labels[2], [&](Ui& menu) { listen_mode_items(menu, catalog, bar.listen, bar.actions); });
        show_menu_popup(headings, labels[3], [&](Ui& menu) { view_menu(menu, bar, catalog); });
        show_menu_popup(headings, labels[4], [&](Ui& menu) { help_menu_items(menu, catalog, bar.help); });
    });
}

toolkit::Response show_fake_preset_row(Ui& region, LanguageCode language, std::vector<RecordedAction>& actions) {
    const TextCatalog catalog = fake_app_catalog(language);
    const toolkit::Response row = toolkit::Button("Warm master").show(region);
    // Derived from the row's id, so the menu's id stays tied to the row it belongs to. Both ids go
    // into the keyboard scope below.
    const toolkit::WidgetId popup = row.id.child("context-menu");
    toolkit::context_menu(region.ctx(), row, [&](Ui& menu) {
        // The rows are shown inside the scope's own region, so each row added to this menu should
        // use rows, not menu.
        menu_keyboard_scope(menu, MenuIds{row.id, popup, std::nullopt, std::nullopt}, [&](Ui& rows) {
            show_fake_row(rows, catalog, {"Favorites", IconId::Star}, actions);
            show_fake_row(rows, catalog, {"Rename", IconId::Pencil}, actions);
            show_fake_row(rows, catalog, {"Overwrite", IconId::Save}, actions);
            // Built directly because FakeRow has no danger flag; recording and closing therefore
            // repeat what show_fake_row does.
            MenuRow remove = menu_row_label(std::string(translate_text(catalog, "Delete")));
            remove.icon = IconId::Trash;
            remove.danger = true;
            if (show_menu_row(rows, true, remove).clicked) {
                actions.push_back({"Delete", ""});
                toolkit::close_all_popups(rows.ctx());
            }
        });
    });
    // The response is that of the preset button, not of a menu row; clicks in the menu reach the
    // caller through actions.
    return row;
}

}  // namespace veltrane::ui_kit::testing
