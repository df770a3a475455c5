// Actions on the export sheet, the running job, the reference and the language.

#include "app/shell/ui_action_kinds.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::ui_action {

void run(StudioState& app, toolkit::Context&, const OpenExport&) { app.page.export_open = true; }

void run(StudioState& app, toolkit::Context&, const CancelJob&) {
    if (JobProgress* progress = app.jobs.progress()) progress->request_cancel();
}

void run(StudioState&, toolkit::Context& ctx, const SetLanguage& action) {
    ui_kit::store_language_selection(ctx, action.language);
    ctx.request_repaint();
}

void run(StudioState& app, toolkit::Context&, const RemoveReference&) { app.files.reference.reset(); }

}  // namespace veltrane::ui_action
