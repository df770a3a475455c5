/*
 * Builds the application object in two stages and runs its part of each frame. default_app_state
 * sets up fonts, theme, stars and history; new_app then arms the wake handle and starts the
 * workers, stopping after the job worker in hosted mode. Per frame, frame_logic polls the
 * controller, and frame_ui draws the studio and then runs the update slot.
 */
#include "app/shell/studio_app.h"

#include "app/shell/controller_step.h"
#include "app/shell/decor_fonts.h"
#include "app/shell/job_submission.h"
#include "app/shell/studio_frame.h"
#include "app/shell/transport_actions.h"
#include "app/state/app_values.h"
#include "app/state/context_persisted_memory.h"
#include "app/state/studio_operations.h"
#include "app/state/studio_palette.h"
#include "app/state/ui_wake.h"
#include "base/version.h"
#include "engine/api/program.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/shell/window_size.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {

StudioApp::StudioApp(toolkit::Context& ctx, bool hosted) : state_(hosted) {
    ui_kit::install_kit_fonts(ctx);
    register_decor_fonts(ctx);
}

void StudioApp::frame_logic(toolkit::Context& ctx) {
    ui_kit::apply_window_size_limits(ui_kit::kProgramWindowLimits, ctx);
    ui_kit::fit_content_zoom(ctx, ui_kit::kDesignContentWidth, ui_kit::kDesignContentHeight);
    poll_controller(state_, ctx);
    ui_kit::follow_language_in_cjk_font(ctx);
}

void StudioApp::frame_ui(toolkit::Context& ctx) {
    // The page takes its bands and central area from the whole window as panels of its own.
    toolkit::Ui root(ctx, toolkit::UiOptions::at(ctx.input().screen_rect()));
    draw_studio_frame(state_, root);
    run_update_slot(ctx, kProductSlug, kProductVersion, update_dialog_);
}

toolkit::Color32 StudioApp::clear_colour(const toolkit::Style&) const {
    // Alpha 180 of 255 makes the clear colour about 71 percent opaque.
    return toolkit::Color32::from_unmultiplied(12, 12, 12, 180);
}

std::unique_ptr<StudioApp> default_app_state(toolkit::Context& ctx, bool hosted) {
    auto app = std::make_unique<StudioApp>(ctx, hosted);
    StudioState& state = app->state();
    ui_kit::install_theme(build_studio_palette(true), ctx, false);
    ContextPersistedMemory memory(ctx);
    state.page.starred_presets = startup_stars(memory);
    if (hosted) (void)reset_program_history(state.audition.main(), default_program());
    state.page.starred_library_entries = startup_voice_stars(memory);
    if (hosted) state.files.status = "Host input";
    return app;
}

Result<std::unique_ptr<StudioApp>, std::string> new_app(const toolkit::ContextHandle& context, bool hosted,
                                                        std::optional<std::string> start_file,
                                                        const AppSettings& settings) {
    toolkit::Context& ctx = *context;
    ui_kit::resolve_ui_language(ctx, settings.preferred_languages);
    std::unique_ptr<StudioApp> app = default_app_state(ctx, hosted);
    StudioState& state = app->state();
    app->set_update_dialog(settings.update_dialog);
    // With a start file the history begins at the default Program, as in hosted mode; without one
    // it keeps the state it was constructed with.
    if (start_file) (void)reset_program_history(state.audition.main(), default_program());
    // Armed before the workers start, because both are handed this wake handle.
    ui_wake_handle(state.wake, context);

    auto job_worker = settings.start_job_worker(state.wake);
    if (!job_worker) return fail(job_worker.error().message);
    state.jobs = JobQueue(std::move(*job_worker));
    // The plug-in stops here with its job worker: no route is read, no device worker starts and no
    // first job is submitted.
    if (hosted) return app;

    ContextPersistedMemory memory(ctx);
    state.playback.route = startup_route(memory);
    IoWorkerSettings io_settings;
    io_settings.host = settings.host;
    // Without a callback the optional stays empty; a handle is created and attached only when
    // there is something to call.
    if (settings.analysis_wake) {
        io_settings.analysis_wake.emplace();
        io_settings.analysis_wake->attach(settings.analysis_wake);
    }
    auto io_worker = settings.start_io_worker(state.wake, std::move(io_settings));
    // The job worker already runs at this point; returning drops app, and the StudioState
    // destructor shuts that worker down.
    if (!io_worker) return fail(io_worker.error().message);
    state.playback.worker = std::move(*io_worker);
    state.page.welcome_open = startup_shows_welcome(memory, start_file.has_value());
    state.recent_projects = startup_recent_projects(memory);
    // The first job is submitted last, once the route, the device worker and the start-up values
    // are in place.
    submit_job(state, start_file ? classify_open_path(std::move(*start_file)) : JobKind(job::TryDemo{}));
    return app;
}

}  // namespace veltrane
