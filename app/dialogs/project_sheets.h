#pragma once
// The project controller's own sheets: "Export" (the WAV's bit depth), the export choice shown in its
// place while a previewed sound plays, "Save project" (which mix a project keeps) and "Settings". Each is
// presented every frame while the page's state for it is set; its buttons push `UiAction`s and clear that
// state, and closing the sheet (its "Close", Escape or the backdrop) clears it too. UI thread.
#include <cstdint>
#include <functional>

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/preferences/settings_sheet_body.h"
#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/content_ref.h"
#include "ui_kit/dialogs/surface/sheet_input.h"

namespace veltrane {

// Puts one project sheet with its body on screen for this frame; true when the sheet asked to close.
using ProjectSheetPresenter =
    std::function<bool(toolkit::Context&, const ui_kit::SheetSpec&, ui_kit::ContentRef<void(toolkit::Ui&)> body)>;

// The kit's dialog sheet; the body gets the sheet's region.
bool present_kit_project_sheet(toolkit::Context& ctx, const ui_kit::SheetSpec& spec,
                               ui_kit::ContentRef<void(toolkit::Ui&)> body);

// What a sheet's body reads and where its requests go.
struct ProjectSheetContext {
    const StudioView& view;
    PageState& page;
    UiActions& actions;
};

// "Monitoring is excluded from the WAV." and the buttons "16-bit", "24-bit", "32-bit float": a click
// pushes `OpenDialog` with the 16-bit, 24-bit or 32-bit float export kind and clears the page's export state.
void show_export_body(toolkit::Ui& region, toolkit::Vec2 spacing, ProjectSheetContext& context);

// "You’re previewing a mix.": "Keep this sound" copies whether the own version is the one playing into
// `keep_source` and pushes `KeepProposal`; "Export my version" pushes `CloseMixAssist`. Either ends the
// preview, so that the export sheet shows from the next frame on.
void show_export_choice_body(toolkit::Ui& region, toolkit::Vec2 spacing, ProjectSheetContext& context,
                             uint8_t& keep_source);

// "Which mix should the project keep?": "Keep this sound" pushes `ContinueSave` keeping the previewed
// sound, "Save my version" `ContinueSave` without.
void show_save_choice_body(toolkit::Ui& region, toolkit::Vec2 spacing, ProjectSheetContext& context);

// The Settings sheet's body: the studio's settings body at the sheet's width and spacing.
void show_settings_sheet(toolkit::Ui& region, toolkit::Vec2 spacing, const StudioView& view, UiActions& actions,
                         const SettingsSheetRows& rows);

// The export sheet ("vlt.export"), or the export choice ("vlt.export.choice") while proposals are shown.
void present_export_sheet(toolkit::Context& ctx, ProjectSheetContext& context, uint8_t& keep_source,
                          const ProjectSheetPresenter& present = present_kit_project_sheet);

// The save choice ("vlt.save.choice"); closed without a choice it pushes `CancelPending`.
void present_save_choice_sheet(toolkit::Context& ctx, ProjectSheetContext& context,
                               const ProjectSheetPresenter& present = present_kit_project_sheet);

// The Settings sheet ("vlt.preferences"); closing clears the page's settings state.
void present_settings_sheet(toolkit::Context& ctx, const StudioView& view, PageState& page, UiActions& actions,
                            const SettingsSheetRows& rows,
                            const ProjectSheetPresenter& present = present_kit_project_sheet);

}  // namespace veltrane
