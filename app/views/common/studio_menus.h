#pragma once
// The contents of the title bar's File, Edit, View and Listen menus: which rows appear, in which order, when
// each is enabled or checked, and what a click does. Rows that stand for a studio command show its name,
// icon and shortcut and run its `queue_command`; the others push their action or flip a page flag. Every
// click closes the menus. Run inside the kit's menu popups; UI thread.

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/common/studio_commands.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/menu/menu_row.h"

namespace veltrane {

// The row of one command; nothing when the plug-in editor lacks the command.
void command_menu_row(StudioCommand command, toolkit::Ui& ui, const StudioView& view, PageState& page,
                      UiActions& actions);

// Draws a plain row and answers whether it was activated (by pointer or keyboard); an activation closes
// the menus.
bool menu_item_clicked(toolkit::Ui& ui, const ui_kit::MenuRow& row);

void file_menu_items(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions);
void edit_menu_items(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions);
void view_menu_items(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions);
void listen_menu_items(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions);

// The Adjust level submenu: -18, -14, -12 and -9 LUFS.
void loudness_target_items(toolkit::Ui& ui, const StudioView& view, UiActions& actions);
// Stereo, Mono, Sides and Delta, the current listen mode checked.
void listen_mode_items(toolkit::Ui& ui, const StudioView& view, UiActions& actions);

}  // namespace veltrane
