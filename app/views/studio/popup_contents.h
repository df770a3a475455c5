#pragma once
// The contents of three studio popups: the meter column's loudness targets, the listening modes and a
// preset row's options. Each runs the rows it is given inside the popup body with the frame's action list
// and adds nothing of its own, so the rows' actions reach the list unchanged. UI thread.
#include <functional>

#include "app/state/ui_action.h"
#include "app/state/studio_view.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// Rows of a popup that close over their own view data (the meter view, a preset row and the library).
using PopupRows = std::function<void(toolkit::Ui&, UiActions&)>;
// The listening-mode rows over the studio view.
using ListenModeRows = std::function<void(toolkit::Ui&, const StudioView&, UiActions&)>;

// The loudness target rows (−18, −14, −12 and −9 LUFS), which queue `AdjustLevel`.
void loudness_target_popup_content(toolkit::Ui& popup, const PopupRows& loudness_target_items, UiActions& actions);

// The listening-mode rows, which queue `SetMonitoring`.
void listen_mode_popup_content(toolkit::Ui& popup, const StudioView& view, UiActions& actions,
                               const ListenModeRows& listen_mode_items);

// A preset row's context menu (Favorites, Rename, Overwrite, Delete).
void preset_options_popup_content(toolkit::Ui& popup, const PopupRows& preset_context_menu, UiActions& actions);

}  // namespace veltrane
