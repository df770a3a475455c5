#include "app/shell/controller_step.h"

#include <utility>

#include "app/shell/dialog_routing.h"
#include "app/shell/job_replies.h"
#include "app/shell/mix_assist_run.h"
#include "app/shell/preset_requests.h"
#include "app/shell/studio_state.h"
#include "app/shell/transport_actions.h"
#include "app/state/project_path.h"
#include "engine/audition/comparison_upkeep.h"
#include "toolkit/context.h"

namespace veltrane {
namespace {

bool reopens_preset_sheet(EngineError error) {
    return error == EngineError::PresetName || error == EngineError::Duplicate || error == EngineError::Busy;
}

// At most one reply per frame: the presets worker answers one request at a time.
void take_preset_reply(StudioState& app) {
    if (!app.presets) return;
    std::optional<PresetReply> reply = poll_preset_worker(app.presets.get());
    if (!reply) return;
    const PendingPresetOperation pending = std::exchange(app.pending_preset_operation, {});
    if (!*reply) {
        // A name the library refused: the sheet comes back with what the user typed, to try again.
        if (reopens_preset_sheet(reply->error().error)) {
            app.page.preset_sheet_mode = pending.kind;
            app.page.preset_sheet_key = pending.entry_key;
        }
        show_preset_error_status(app, reply->error());
        return;
    }
    Library& library = **reply;
    if (pending.kind != PendingPresetOperation::None) {
        app.files.status = "Saved";
        if (pending.kind == PendingPresetOperation::SaveNew || pending.kind == PendingPresetOperation::Overwrite) {
            // Show the user the preset just written.
            PageState& page = app.page;
            page.library_hidden = false;
            page.search_text.clear();
            page.section = PageState::kMyPresetsSection;
            page.favourites_only = false;
            page.search_open = false;
            app.current_library_preset.reset();
            if (library.changed) app.current_library_preset = library.changed->id.bytes;
        }
    }
    app.library_entries = std::move(library.entries);
}

// Presets written by another window of the program show up once this one is used again.
void follow_window_focus(StudioState& app, toolkit::Context& ctx) {
    const bool focused = ctx.input().focused();
    const bool first_frame = !app.window_focused.has_value();
    if (first_frame || (focused && !*app.window_focused)) reload_preset_library(app);
    app.window_focused = focused;
}

void reset_requested_block(PageResetBlock& block) {
    if (!block.requested) return;
    block.requested = false;
    block.items.clear();
    block.first_count = 0;
    block.second_count = 0;
    ++block.generation;
    block.state = PageResetBlock::kIdle;
}

void take_finished_dialog(StudioState& app, toolkit::Context& ctx) {
    std::optional<FinishedDialog> finished = poll_file_dialog(app.dialogs);
    if (!finished) return;
    switch (finished->outcome.kind) {
        case DialogOutcome::Failed:
            app.audition.disarm_mix_assist();
            app.saving = false;
            app.progress_caption.reset();
            cancel_pending_request(app);
            app.files.status = "File error";
            show_failure(app.files, "File error",
                         technical_details({{"Cause", finished->outcome.cause.empty()
                                                          ? std::string_view("the file dialog ended without a reason")
                                                          : std::string_view(finished->outcome.cause)}}));
            return;
        case DialogOutcome::Cancelled:
            // An open or a quit that waited for this save is abandoned with it.
            if (finished->kind == DialogKind::SaveProject) cancel_pending_request(app);
            return;
        case DialogOutcome::Chosen:
            open_picked_path(app, ctx, finished->kind, std::move(finished->outcome.path));
            return;
    }
}

std::optional<std::string> first_dropped_path(const toolkit::InputState& input) {
    for (const toolkit::Event& event : input.events()) {
        const auto* dropped = std::get_if<toolkit::FilesDroppedEvent>(&event);
        if (dropped == nullptr) continue;
        for (const std::string& path : dropped->paths)
            if (!path.empty()) return path;
    }
    return std::nullopt;
}

// A file dropped while the user answers a dialog, a prompt or a save choice is ignored, not queued: it
// would otherwise act behind what the user is looking at.
void take_dropped_file(StudioState& app, toolkit::Context& ctx) {
    std::optional<std::string> path = first_dropped_path(ctx.input());
    if (!path) return;
    const bool answering = app.dialogs.pending() || app.page.unsaved_prompt != UnsavedPrompt::None ||
                           app.page.pending_save_choice != kNoSaveChoice;
    if (answering) return;
    DialogKind kind = app.hosted ? DialogKind::Reference : DialogKind::OpenAudio;
    if (path_has_extension(*path, "veltrane")) kind = DialogKind::LoadPreset;
    open_picked_path(app, ctx, kind, std::move(*path));
}

// The window stays open while closing would lose work or a save still runs; the prompt or the save's
// reply decides.
void intercept_close(StudioState& app, toolkit::Context& ctx) {
    if (app.hosted || app.quitting || !ctx.input().viewport().close_requested) return;
    if (!app.saving && !has_unsaved_work(app)) return;
    ctx.send_viewport_command(toolkit::viewport_command::CancelClose{});
    request_open(app, ctx, open_request::Quit{});
}

}  // namespace

void poll_controller(StudioState& app, toolkit::Context& ctx) {
    take_preset_reply(app);
    follow_window_focus(app, ctx);
    reset_requested_block(app.page.reset_block);
    take_finished_dialog(app, ctx);
    take_dropped_file(app, ctx);
    poll_job_replies(app, ctx);
    intercept_close(app, ctx);
    poll_io_events(app);  // also drains the live analysis
    start_mix_assist(app);
    if (std::optional<AuditionSession>& proposals = app.audition.session())
        refresh_comparison(*proposals, app.audition.main());
    if (app.hosted) app.playback.device_rate = app.playback.live_view.rate;  // the host's rate, via the taps
}

}  // namespace veltrane
