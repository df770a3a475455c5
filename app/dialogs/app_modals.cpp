/*
 * Shows the sheets that can lie over the studio page and turns their answers into actions or flag
 * changes within the same call. Each helper fills a kit spec from the frame's view, hands it to
 * the matching presenter and maps the returned code; `show_app_modals` picks the helper by testing
 * the conditions from the top and leaving at the first that holds. Specs are rebuilt on each call,
 * so a sheet stays up as long as its condition does. The failure text and the welcome flag are
 * cleared here, while the unsaved prompt and the job caption are only read.
 */
#include "app/dialogs/app_modals.h"

#include <algorithm>

#include "app/dialogs/welcome_screen.h"
#include "app/state/dialog_kind.h"
#include "app/text/app_catalog.h"
#include "app/views/preferences/preset_name_sheet.h"
#include "base/version.h"
#include "ui_kit/dialogs/error/error_event_sheet.h"
#include "ui_kit/i18n/dialog_texts.h"

namespace veltrane {
namespace {

// Compared byte for byte with the end of a title, so the spacing has to match what the title line
// puts there: a title with one space before the bullet keeps it.
constexpr std::string_view kUnsavedMark = "  \u2022";

void show_failure(toolkit::Context& ctx, AppModalFrame& frame, const ModalPresenters& presenters) {
    ui_kit::FailureSheetSpec spec;
    spec.id = toolkit::WidgetId::from_text("vlt.failure");
    spec.product = kProductName;
    spec.version = kProductVersion;
    // `failure` holds a catalogue key, not display text, and is translated anew on each call.
    spec.message = translate_app_text(frame.view.language, frame.failure);
    spec.details = frame.view.failure_details;
    spec.width = kFailureSheetWidth;
    // Any other code keeps the text, and with it the sheet, for the next frame.
    if (presenters.failure(ctx, spec) == ui_kit::kErrorClosed) frame.failure.clear();
}

void show_unsaved_prompt(toolkit::Context& ctx, AppModalFrame& frame, const ModalPresenters& presenters) {
    const StudioView& view = frame.view;
    ui_kit::UnsavedChangesSheet sheet;
    sheet.id = toolkit::WidgetId::from_text("vlt.unsaved");
    // `None` never gets here, since `show_app_modals` tests for it first; what is not a quit is
    // asked as an opening.
    sheet.kind = frame.page.unsaved_prompt == UnsavedPrompt::ForQuit ? ui_kit::UnsavedQuestion::Closing
                                                                        : ui_kit::UnsavedQuestion::Opening;
    sheet.name = kProductName;
    // The framed box names the document whose edits are at stake, marked unsaved; a nameless one shows the
    // mark alone.
    sheet.document = ui_kit::dialog_texts_for(view.language)[ui_kit::DialogText::Unsaved];
    // A title that is only the mark strips to nothing, and then `file_name` stays unset instead of
    // being set to an empty text.
    if (const std::string_view name = unsaved_document_name(view.title); !name.empty()) sheet.file_name = name;
    // Nothing loaded or a job still running rules saving out: a duration of 12 with an active job
    // gives false, and so does a duration of 0 without one.
    sheet.can_save = view.duration > 0.0f && !view.job_active;
    // The answers only push actions. `unsaved_prompt` is not touched here, so the prompt is
    // presented again until the page state changes; a code without a case pushes nothing.
    switch (presenters.unsaved(ctx, sheet)) {
        case ui_kit::kUnsavedSave: frame.actions.push_back(ui_action::SaveProject{0}); break;
        case ui_kit::kUnsavedDiscard: frame.actions.push_back(ui_action::DiscardAndContinue{}); break;
        case ui_kit::kUnsavedKeepEditing: frame.actions.push_back(ui_action::CancelPending{}); break;
        default: break;
    }
}

void show_job_progress(toolkit::Context& ctx, AppModalFrame& frame, const ModalPresenters& presenters) {
    const StudioView& view = frame.view;
    ui_kit::ProgressSheet sheet;
    sheet.id = toolkit::WidgetId::from_text("vlt.restore");
    // Dereferenced without a test: the caller must have checked that `job_caption` is set.
    sheet.title = translate_app_text(view.language, *view.job_caption);
    sheet.status = translate_app_text(view.language, "Checking audio");
    // The caption can be set while the job is not active; the fraction then stays unset and the
    // sheet has no amount to show.
    if (view.job_active) sheet.fraction = view.progress;
    sheet.cancellable = true;
    if (presenters.progress(ctx, sheet) == ui_kit::kProgressCancelRequested) {
        frame.actions.push_back(ui_action::CancelJob{});
    }
}

void show_welcome(toolkit::Context& ctx, AppModalFrame& frame, const ModalPresenters& presenters) {
    const std::span<const std::string> recent = frame.view.recent_projects;
    const ui_kit::StartOutcome outcome = presenters.welcome(ctx, recent);
    // Leaving the switch with `break` reaches the line that closes the popup, leaving with
    // `return` keeps it open. Clearing the list and a code without a case are the ones that
    // return.
    switch (outcome.code) {
        case ui_kit::kStartAction: {
            const DialogKind kind =
                outcome.payload == kWelcomeOpenProject ? DialogKind::OpenProject : DialogKind::OpenAudio;
            frame.actions.push_back(ui_action::OpenDialog{kind});
            break;
        }
        case ui_kit::kStartRecent: {
            // The payload is looked up in this frame's list and sent on as a position: the second
            // path gives 1, and a path listed twice gives the first place. A path no longer listed
            // pushes nothing, yet the popup still closes.
            const auto chosen = std::find(recent.begin(), recent.end(), outcome.payload);
            if (chosen != recent.end()) {
                frame.actions.push_back(ui_action::OpenRecent{static_cast<uint64_t>(chosen - recent.begin())});
            }
            break;
        }
        case ui_kit::kStartClear: frame.actions.push_back(ui_action::ClearRecent{}); return;
        case ui_kit::kStartSecondary: frame.actions.push_back(ui_action::TryDemo{}); break;
        case ui_kit::kStartDismissed: break;
        default: return;
    }
    frame.page.welcome_open = false;
}

// The sheets of the studio's own: Settings and Export, or the save choice while a save waits for it.
void show_project_sheets(toolkit::Context& ctx, AppModalFrame& frame, const ModalPresenters& presenters) {
    ProjectSheetContext context{frame.view, frame.page, frame.actions};
    // The Settings and Export flags are left as they are, so those sheets come back once the
    // choice is settled.
    if (frame.page.pending_save_choice != kNoSaveChoice) {
        present_save_choice_sheet(ctx, context, presenters.project_sheet);
        return;
    }
    if (frame.page.settings_open) {
        present_settings_sheet(ctx, frame.view, frame.page, frame.actions, frame.settings_rows, presenters.project_sheet);
    }
    if (frame.page.export_open) {
        uint8_t keep_source = 0;
        present_export_sheet(ctx, context, keep_source, presenters.project_sheet);
    }
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference can serve as the
// default argument of `show_app_modals`.
const ModalPresenters& kit_modal_presenters() {
    static const ModalPresenters presenters{
        ui_kit::present_failure_sheet, ui_kit::present_unsaved_changes_sheet, show_preset_name_sheet,
        ui_kit::present_progress_sheet, present_welcome_screen,            present_kit_project_sheet,
    };
    return presenters;
}

// The result is a part of `title` and is valid only as long as the text behind it.
std::string_view unsaved_document_name(std::string_view title) {
    if (title.ends_with(kUnsavedMark)) title.remove_suffix(kUnsavedMark.size());
    return title;
}

void show_app_modals(toolkit::Context& ctx, AppModalFrame& frame, const ModalPresenters& presenters) {
    if (!frame.failure.empty()) return show_failure(ctx, frame, presenters);
    if (frame.page.unsaved_prompt != UnsavedPrompt::None) return show_unsaved_prompt(ctx, frame, presenters);
    // The modes that open the sheet are numbered below `None`, so one comparison covers them.
    if (frame.page.preset_sheet_mode < PendingPresetOperation::None) {
        return presenters.preset_name(ctx, frame.view, frame.page, frame.actions);
    }
    if (frame.view.job_caption) return show_job_progress(ctx, frame, presenters);
    if (frame.page.welcome_open) return show_welcome(ctx, frame, presenters);
    show_project_sheets(ctx, frame, presenters);
}

}  // namespace veltrane
