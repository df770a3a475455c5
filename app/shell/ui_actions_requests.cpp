// Actions that open something, save the project or answer the unsaved-changes prompt: they go through the
// open-request gate, which holds an open or quitting back while a save runs or work is unsaved.

#include "app/shell/dialog_routing.h"
#include "app/shell/mix_assist_run.h"
#include "app/shell/open_request.h"
#include "app/shell/picker/open_file_dialog.h"
#include "app/shell/studio_frame.h"
#include "app/shell/transport_actions.h"
#include "app/shell/ui_action_kinds.h"
#include "app/shell/ui_actions.h"

namespace veltrane {

// Finishes the save that SaveProject put off because a session was open.
void continue_pending_save(StudioState& app, ui_kit::LanguageCode language, bool keep_proposal) {
    const uint8_t save_as = app.page.pending_save_choice;
    // With no save waiting nothing happens, so a second answer to the same question is ignored.
    if (save_as == kNoSaveChoice) return;
    // A refused proposal leaves the choice in place, so the question can be answered again.
    if (keep_proposal && !keep_proposal_choice(app)) return;
    app.page.pending_save_choice = kNoSaveChoice;
    const std::optional<AuditionSession>& session = app.audition.session();
    // A session still open at this point has its selected proposal's patch noted before the save
    // begins.
    if (session) app.remembered_proposal_patch = effective_patch_of_selected(*session);
    save_project_now(app, language, save_as != 0);
}

namespace ui_action {

void run(StudioState& app, toolkit::Context& ctx, const OpenDialog& action) {
    // If no dialog opens, an armed Mix Assist has nothing to wait for and is disarmed.
    if (!open_file_dialog(app, action.dialog, studio_language(ctx))) app.audition.disarm_mix_assist();
}

void run(StudioState& app, toolkit::Context& ctx, const Quit&) { request_open(app, ctx, open_request::Quit{}); }

void run(StudioState& app, toolkit::Context& ctx, const OpenRecent& action) {
    if (action.index >= app.recent_projects.size()) return;
    request_open(app, ctx, open_request::Path{app.recent_projects[action.index]});
}

void run(StudioState& app, toolkit::Context& ctx, const TryDemo&) {
    // Raised first so that the early return below leaves playback waiting for the demo; the other
    // two ways out lower it again.
    app.play_after_load = true;
    const StudioFiles& files = app.files;
    const bool track_loaded = files.source && files.source->track;
    // A loaded track whose source has an empty name is taken to be the demo.
    const bool demo_loaded = track_loaded && files.source->name.empty() && !app.live;
    if (demo_loaded) {
        app.play_after_load = false;
        // toggle_playback would pause a demo that is already playing.
        if (!app.playback.playing) toggle_playback(app);
        return;
    }
    // Without a track the demo is only waited for while the job worker cannot take it now.
    if (!track_loaded && (!app.jobs.running() || app.jobs.busy())) return;
    app.play_after_load = false;
    request_open(app, ctx, open_request::Demo{});
}

void run(StudioState& app, toolkit::Context& ctx, const SaveProject& action) {
    // The prompt closes even when the checks below then drop the save.
    app.page.unsaved_prompt = UnsavedPrompt::None;
    const bool track_loaded = app.files.source && app.files.source->track;
    // A save that already has an opening or quitting waiting on it is not started a second time.
    const bool save_continues_request = app.saving && app.pending_open.has_value();
    if (app.hosted || !track_loaded || save_continues_request) return;
    if (app.audition.session()) {
        // The save waits until the user decides about the proposal; continue_pending_save picks
        // the choice up.
        app.page.pending_save_choice = action.save_as;
        return;
    }
    save_project_now(app, studio_language(ctx), action.save_as != 0);
}

void run(StudioState& app, toolkit::Context& ctx, const ContinueSave& action) {
    continue_pending_save(app, studio_language(ctx), action.keep_proposal != 0);
}

void run(StudioState& app, toolkit::Context& ctx, const DiscardAndContinue&) {
    app.page.unsaved_prompt = UnsavedPrompt::None;
    // Emptied before the request runs, so it cannot run twice, and anything the run puts there is
    // not wiped afterwards.
    std::optional<OpenRequest> request = std::exchange(app.pending_open, std::nullopt);
    if (request) run_open_request(app, ctx, std::move(*request));
}

void run(StudioState& app, toolkit::Context&, const CancelPending&) { cancel_pending_request(app); }

void run(StudioState& app, toolkit::Context& ctx, const ClearRecent&) {
    update_recent_projects(app, ctx, std::nullopt);
}

}  // namespace ui_action
}  // namespace veltrane
