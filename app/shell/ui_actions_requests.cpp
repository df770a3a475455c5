// Actions that open something, save the project or answer the unsaved-changes prompt: they go through the
// open-request protocol, which holds an open or quitting back while a save runs or changes are unsaved.

#include "app/shell/transport_actions.h"
#include "app/shell/ui_action_kinds.h"

namespace veltrane::ui_action {

void run(StudioState&, toolkit::Context&, const OpenDialog&) {}

void run(StudioState&, toolkit::Context&, const Quit&) {}

void run(StudioState&, toolkit::Context&, const OpenRecent&) {}

void run(StudioState&, toolkit::Context&, const TryDemo&) {}

void run(StudioState& app, toolkit::Context&, const SaveProject& action) {
    app.page.unsaved_prompt = UnsavedPrompt::None;
    const bool has_track = app.files.source && app.files.source->track;
    if (app.hosted || !has_track) return;
    if (app.audition.session()) app.page.pending_save_choice = action.save_as;
}

void run(StudioState&, toolkit::Context&, const ContinueSave&) {}

void run(StudioState& app, toolkit::Context&, const DiscardAndContinue&) {
    app.page.unsaved_prompt = UnsavedPrompt::None;
}

void run(StudioState& app, toolkit::Context&, const CancelPending&) {
    app.page.unsaved_prompt = UnsavedPrompt::None;
    app.page.pending_save_choice = kNoSaveChoice;
}

}  // namespace veltrane::ui_action
