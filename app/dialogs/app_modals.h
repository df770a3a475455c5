#pragma once
// The one place that decides which of the program's sheets is over the studio page this frame, and what
// the user's answer does. At most one of the failure sheet, the unsaved-changes prompt, the preset name
// sheet, the job's progress and the welcome popup shows, in that precedence; only when none of them does,
// the Settings and Export sheets (both may show) or, while a save waits for it, the save choice. Answers
// become `UiAction`s or changes of the page's flags; nothing is kept here between frames. The presenters
// are the kit's sheets unless a caller hands in its own. UI thread.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "app/dialogs/project_sheets.h"
#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/preferences/settings_sheet_body.h"
#include "toolkit/context.h"
#include "ui_kit/dialogs/app_info_sheets.h"
#include "ui_kit/dialogs/progress_sheet.h"
#include "ui_kit/dialogs/startup/start_screen.h"
#include "ui_kit/dialogs/unsaved_changes_sheet.h"

namespace veltrane {

inline constexpr float kFailureSheetWidth = 520.0f;

// The sheets the modals put on screen; each answers as its kit presenter does.
struct ModalPresenters {
    std::function<uint8_t(toolkit::Context&, const ui_kit::FailureSheetSpec&)> failure;
    std::function<uint8_t(toolkit::Context&, const ui_kit::UnsavedChangesSheet&)> unsaved;
    std::function<void(toolkit::Context&, const StudioView&, PageState&, UiActions&)> preset_name;
    std::function<uint8_t(toolkit::Context&, const ui_kit::ProgressSheet&)> progress;
    std::function<ui_kit::StartOutcome(toolkit::Context&, std::span<const std::string> recent)> welcome;
    ProjectSheetPresenter project_sheet;  // Settings, Export, the export choice and the save choice
};

// The kit's sheets and the program's own forms of them.
const ModalPresenters& kit_modal_presenters();

// What the modals read and where their answers go for one frame.
struct AppModalFrame {
    const StudioView& view;
    PageState& page;
    std::string& failure;  // the failure sheet shows while it is not empty; dismissing it empties it
    UiActions& actions;
    const SettingsSheetRows& settings_rows;
};

// The document the unsaved-changes prompt names: the title line without its unsaved mark (two spaces and
// "•" at the end), any other title as it is.
std::string_view unsaved_document_name(std::string_view title);

// Presents this frame's sheets and carries out their answers.
void show_app_modals(toolkit::Context& ctx, AppModalFrame& frame,
                     const ModalPresenters& presenters = kit_modal_presenters());

}  // namespace veltrane
