// Actions on the sheets, the files and the project, and the application's own settings.

#include "app/shell/ui_action_kinds.h"
#include "app/state/app_values.h"
#include "app/state/context_persisted_memory.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::ui_action {

void run(StudioState& app, toolkit::Context&, const OpenExport&) { app.page.export_open = true; }

void run(StudioState& app, toolkit::Context&, const CancelJob&) {
    // Only asks the job to stop, so it may run on for a while. Without a job there is no progress
    // object and nothing happens.
    if (JobProgress* progress = app.jobs.progress()) progress->request_cancel();
}

void run(StudioState&, toolkit::Context& ctx, const SetLanguage& action) {
    ui_kit::store_language_selection(ctx, action.language);
    // The page was drawn before this action ran, so another frame is needed to show the new
    // language.
    ctx.request_repaint();
}

// Without a reference MatchTone returns early.
void run(StudioState& app, toolkit::Context&, const RemoveReference&) { app.files.reference.reset(); }

void run(StudioState& app, toolkit::Context& ctx, const ClearRecent&) {
    ContextPersistedMemory memory(ctx);
    clear_recent_projects(memory, app.recent_projects);
}

}  // namespace veltrane::ui_action
