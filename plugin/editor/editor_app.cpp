/*
 * Keeps one studio and one instance's Program cell in step, using a generation number to tell the
 * editor's own writes from anyone else's. An update builds the studio if needed and takes a
 * changed Program in; the frame after it draws the studio and sends the user's changes out to the
 * cell and the host. last_applied_ is the base that the change test, the merge and the host report
 * all compare with, so it moves on only after they have used it.
 */
#include "plugin/editor/editor_app.h"

#include "app/shell/controller_step.h"
#include "app/shell/studio_frame.h"
#include "engine/audition/audition_session.h"
#include "plugin/editor/host_edit_report.h"
#include "plugin/editor/host_keys.h"
#include "plugin/editor/program_merge.h"
#include "plugin/editor/session_publish.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::plugin {
namespace {

template <typename Ring>
bool holds_unread(const Ring& ring) {
    return ring.pushed_count() != ring.popped_count();
}

// What the processor should play in place of the Program: the candidate of an open, unlocked audition
// session. Without a session the processor plays the Program itself, which the cell already carries.
std::optional<Patch> auditioned_patch(const AuditionController& audition) {
    const std::optional<AuditionSession>& session = audition.session();
    return session ? selected_effective_patch(*session) : std::nullopt;
}

}  // namespace

EditorApp::EditorApp(EditorClaim claim, std::shared_ptr<HostEditSink> sink, EditorAppOptions options)
    : claim_(std::move(claim)), sink_(std::move(sink)), options_(std::move(options)) {
    set_display_shown(true);
}

// studio_ is the first member declared, so without the reset it would be destroyed last, after the
// sink and the claim.
EditorApp::~EditorApp() {
    studio_.reset();  // its workers end before the sink and the claim go
}

void EditorApp::update(const toolkit::ContextHandle& ctx) { editor_app_update(*this, ctx); }
void EditorApp::frame(toolkit::Ui& root) { editor_app_frame(*this, root); }

bool EditorApp::wants_repaint() {
    // The exchange clears the request as it reads it; one raised afterwards by another thread
    // stays for the next call.
    if (repaint_->exchange(false)) return true;
    if (snapshot_generation(claim_.session->program) != last_generation_) return true;
    return !studio_;
}

bool EditorApp::analysis_waiting() const {
    const AnalysisTaps& taps = *claim_.session->taps;
    return holds_unread(taps.frames) || holds_unread(taps.meters) || holds_unread(taps.traces);
}

void EditorApp::set_display_shown(bool shown) {
    claim_.session->display_shown.store(shown ? 1 : 0, std::memory_order_relaxed);
}

void EditorApp::open_link(std::string_view text) { (void)open_web_link(text, options_.launch_link); }

void EditorApp::end_edits() { end_all_host_edits(open_edits_, *sink_); }

void EditorApp::build_studio(const toolkit::ContextHandle& context) {
    toolkit::Context& ctx = *context;
    auto built = new_app(context, true, std::nullopt, options_.studio_settings);
    std::unique_ptr<StudioApp> studio = built ? std::move(*built) : default_app_state(ctx, true);
    studio->state().playback.taps = claim_.session->taps;
    // The callback holds its own share of the flag, so the flag outlives this app if the context
    // does.
    ctx.set_repaint_callback([flag = repaint_] { flag->store(true); });
    studio_ = std::move(studio);
}

void EditorApp::take_host_language(toolkit::Context& ctx) {
    ui_kit::LanguageCode code = read_host_keys(ctx);
    if (code == ui_kit::language::None) return;
    code = ui_kit::language_or_english(code);  // a code no language has reads as English
    // The stored language is read on every update; without this test each one would ask for
    // another repaint.
    if (code == ui_kit::active_language(ctx)) return;
    ui_kit::store_language_selection(ctx, code);
    ctx.request_repaint();
}

void EditorApp::pull_host_program() {
    const ProgramSnapshotCell& cell = claim_.session->program;
    ProgramHistory& history = studio_->state().audition.main();
    // last_generation_ stays behind while an edit is pending, so a host change made meanwhile is
    // still noticed when the edit ends.
    if (snapshot_generation(cell) == last_generation_ || history.pending()) return;
    const ProgramSnapshot snapshot = read_program_snapshot(cell);
    // Noted before the Program is judged, so one that reset_program_history refuses is not tried
    // again on every update.
    last_generation_ = snapshot.generation;
    // Undo and redo survive when the cell holds just what the studio already shows.
    if (snapshot.program == last_applied_ && snapshot.program == history.current()) return;
    if (reset_program_history(history, snapshot.program)) last_applied_ = snapshot.program;
}

void EditorApp::write_program(const Program& edited) {
    ProgramSnapshotCell& cell = claim_.session->program;
    if (write_program_snapshot(cell, last_generation_, edited)) {
        // A successful write moves the generation by two, for example from 4 to 6; following it
        // here spares the next update from reading the editor's own Program back.
        last_generation_ += 2;
        return;
    }
    // Someone wrote the cell since the editor last saw it, or this is the editor's first write.
    const ProgramSnapshot host = read_program_snapshot(cell);
    (void)write_program_snapshot(cell, host.generation, merge_program_edit(last_applied_, edited, host.program));
    // Until that read, later writes of the same edit miss on their first try and merge again from
    // the newest last_applied_.
    last_generation_ = kNoGeneration;  // read the cell again once the edit has ended
}

std::unique_ptr<EditorApp> build_editor_app(std::shared_ptr<HostEditSink> sink, EditorAppOptions options) {
    std::optional<EditorClaim> claim = claim_editor_slot(sink->session());
    if (!claim) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<EditorApp>(new EditorApp(std::move(*claim), std::move(sink), std::move(options)));
}

void editor_app_update(EditorApp& app, const toolkit::ContextHandle& ctx) {
    if (!app.studio_) app.build_studio(ctx);
    app.take_host_language(*ctx);
    app.pull_host_program();
    poll_controller(app.studio_->state(), *ctx);
    ui_kit::follow_language_in_cjk_font(*ctx);
}

void editor_app_frame(EditorApp& app, toolkit::Ui& root) {
    if (!app.studio_) return;
    StudioState& state = app.studio_->state();
    draw_studio_frame(state, root);
    // Leaving here keeps last_applied_ as it was, so a change made in a discarded pass still
    // counts as new in the next kept one.
    if (root.ctx().will_discard()) return;

    const Program edited = state.audition.main().current();
    const bool editing = state.audition.main().pending().has_value();
    publish_listen_state(app.claim_, state.compare, state.listen_mode);
    publish_audition_override(app.claim_, auditioned_patch(state.audition));
    if (!(edited == app.last_applied_)) {
        app.write_program(edited);
        report_program_change(app.open_edits_, *app.sink_, app.last_applied_, edited);
        app.last_applied_ = edited;
    }
    // Comes after the report, so a change that starts and finishes within one frame is begun,
    // performed and ended in that order.
    if (!editing) end_all_host_edits(app.open_edits_, *app.sink_);
}

}  // namespace veltrane::plugin
