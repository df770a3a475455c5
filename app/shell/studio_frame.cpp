/*
 * Draws one frame of the studio and carries out what it asked for. A view record is built from the
 * state, the page is drawn from it and returns actions, and these pass through take_ui_actions,
 * which holds them back until the toolkit keeps the pass. Released actions then run against the
 * state.
 */
#include "app/shell/studio_frame.h"

#include <algorithm>

#include "app/page/studio_page.h"
#include "app/shell/picker/file_dialog_host.h"
#include "app/shell/studio_view_build.h"
#include "app/shell/transport_actions.h"
#include "app/shell/ui_actions.h"
#include "app/state/app_values.h"
#include "app/state/context_persisted_memory.h"
#include "app/state/studio_palette.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

// The running job's progress while the job worker is busy.
std::optional<float> job_progress(StudioState& app) {
    if (!app.jobs.busy()) return std::nullopt;
    const JobProgress* progress = app.jobs.progress();
    // A busy queue does not guarantee a progress object, so a null one also gives no value.
    if (progress == nullptr) return std::nullopt;
    return progress->progress();
}

}  // namespace

ui_kit::LanguageCode studio_language(toolkit::Context& ctx) {
    const ui_kit::LanguageCode language = ui_kit::active_language(ctx);
    return language == ui_kit::language::None ? ui_kit::language::English : language;
}

std::optional<UiActions> take_ui_actions(UiActions& pending, toolkit::Context& ctx, UiActions pushed) {
    // Later passes of the frame must keep the list, since it may hold the actions of a discarded
    // pass.
    if (ctx.pass_index() == 0) pending.clear();
    for (UiAction& action : pushed) {
        // Example: pass 0 pushes A and is discarded, then pass 1 pushes A and B. The second A
        // equals the pending one and is dropped, so A and B are released once, in that order.
        if (std::find(pending.begin(), pending.end(), action) == pending.end()) pending.push_back(std::move(action));
    }
    if (ctx.will_discard()) return std::nullopt;
    // The exchange leaves the pending list empty, so a released action is not released again.
    return std::exchange(pending, {});
}

void draw_studio_frame(StudioState& app, toolkit::Ui& root) {
    toolkit::Context& ctx = root.ctx();
    ui_kit::refresh_theme(build_studio_palette(true), root);
    const StudioView view = build_studio_view(app, studio_language(ctx), job_progress(app));
    // Both flags are copied before the page is drawn, since drawing may change them; the steps
    // below compare old and new.
    const bool settings_open_before = app.page.settings_open;
    const bool welcome_open_before = app.page.welcome_open;
    UiActions pushed = draw_studio_page(root, view, app.page, app.files.failure);
    if (app.files.failure.empty()) app.files.failure_details.clear();  // dismissed with its sheet
    show_file_chooser(app.dialogs, ctx);  // the program's own chooser, while it is the open dialog
    // Only the change from closed to open asks for the devices. If this pass is discarded, the
    // request waits in the pending list, because the next pass would see no change. The hosted
    // studio starts no device worker to ask.
    if (!settings_open_before && app.page.settings_open && !app.hosted) pushed.push_back(ui_action::RequestDevices{});
    ContextPersistedMemory memory(ctx);
    note_welcome_prompt(memory, welcome_open_before, app.page.welcome_open);

    std::optional<UiActions> released = take_ui_actions(app.pending_actions, ctx, std::move(pushed));
    // A discarded pass and a frame without actions both end here, with no repaint asked for.
    if (!released || released->empty()) return;
    for (const UiAction& action : *released) run_ui_action(app, ctx, action);
    poll_io_events(app);
    // The view was built before the actions ran, so their effect needs another frame to be seen.
    ctx.request_repaint();
}

}  // namespace veltrane
