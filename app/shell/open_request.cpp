/*
 * Requests to open or quit are first weighed by request_open, which stores them in pending_open
 * when a save is running or work is unsaved, and otherwise passes them to run_open_request. That
 * one closes the window or submits an open job. The unsaved-work test compares a freshly built
 * snapshot with the last saved one and then looks at the proposals' histories. Recent projects are
 * kept here too, under one spelling per file.
 */
#include "app/shell/open_request.h"

#include <filesystem>
#include <system_error>

#include "app/shell/job_submission.h"
#include "app/shell/studio_state.h"
#include "app/state/app_values.h"
#include "app/state/context_persisted_memory.h"
#include "app/state/studio_operations.h"
#include "toolkit/context.h"

namespace veltrane {
namespace {

// The one spelling of a project's path: absolute, without "." and ".." steps or doubled separators, and
// through the links of the folders that exist, so each file is listed once however it was named.
std::string project_path_spelling(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Falls back in steps: without an absolute path the text stays as given, and when links can't
    // be resolved only the spelling is tidied, as in "/a/./b//c" to "/a/b/c".
    if (error) return path;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute.lexically_normal() : resolved).string();
}

}  // namespace

void request_open(StudioState& app, toolkit::Context& ctx, OpenRequest request) {
    if (app.hosted || app.quitting) return;
    // Asked before the unsaved-work test, because the running save may settle that very question.
    if (app.saving) {
        app.pending_open = std::move(request);
        return;
    }
    if (has_unsaved_work(app)) {
        // Read before the move, which leaves nothing reliable in `request`.
        const bool quit = std::holds_alternative<open_request::Quit>(request);
        app.pending_open = std::move(request);
        app.page.unsaved_prompt = quit ? UnsavedPrompt::ForQuit : UnsavedPrompt::ForOpen;
        return;
    }
    run_open_request(app, ctx, std::move(request));
}

void run_open_request(StudioState& app, toolkit::Context& ctx, OpenRequest request) {
    if (std::holds_alternative<open_request::Quit>(request)) {
        // From here on request_open drops whatever else arrives.
        app.quitting = true;
        ctx.send_viewport_command(toolkit::viewport_command::Close{});
    } else if (auto* path = std::get_if<open_request::Path>(&request)) {
        app.play_after_load = false;
        submit_job(app, classify_open_path(std::move(path->path)));
    } else {
        app.play_after_load = true;
        submit_job(app, job::TryDemo{});
    }
}

void cancel_pending_request(StudioState& app) {
    app.pending_open.reset();
    app.remembered_proposal_patch.reset();
    app.page.unsaved_prompt = UnsavedPrompt::None;
    app.page.pending_save_choice = kNoSaveChoice;
}

bool session_differs_from_saved(const StudioState& app) {
    if (app.hosted || !app.files.saved_project) return false;
    const std::optional<ProjectSnapshot> now = build_project_snapshot(app);
    // No snapshot can be built without a source track, and that counts as no difference.
    return now && !program_equals(*app.files.saved_project, *now);
}

bool has_unsaved_work(const StudioState& app) {
    if (session_differs_from_saved(app)) return true;
    const std::optional<AuditionSession>& proposals = app.audition.session();
    if (app.hosted || !proposals) return false;
    return has_unsaved_changes(proposals->histories);
}

void update_recent_projects(StudioState& app, toolkit::Context& ctx, std::optional<std::string> path) {
    ContextPersistedMemory memory(ctx);
    if (!path) {
        // Only the list is emptied; the open project's path stays.
        clear_recent_projects(memory, app.recent_projects);
        return;
    }
    std::string spelled = project_path_spelling(*path);
    note_recent_project(memory, app.recent_projects, spelled);
    app.project_path = std::move(spelled);
}

}  // namespace veltrane
