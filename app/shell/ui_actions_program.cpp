// Actions on the program, the Mix Assist proposals and the preset library.

#include <algorithm>

#include "app/shell/job_submission.h"
#include "app/shell/mix_assist_run.h"
#include "app/shell/preset_requests.h"
#include "app/shell/studio_view_build.h"
#include "app/shell/ui_action_kinds.h"
#include "app/shell/ui_actions.h"
#include "app/state/library_key.h"
#include "core/mixbus/factory_presets.h"
#include "engine/analysis/live_view_state.h"
#include "engine/api/engine_error.h"
#include "engine/assist/tone_match.h"

namespace veltrane {
namespace {

constexpr std::string_view kFileError = "File error";

// Returns null when no entry has the key. The pointer leads into app.library_entries, so it must
// not be kept across a change of that list.
const LibraryEntry* find_library_entry(const StudioState& app, const LibraryKey& key) {
    const auto found = std::find_if(app.library_entries.begin(), app.library_entries.end(),
                                    [&](const LibraryEntry& entry) { return library_key(entry) == key; });
    return found == app.library_entries.end() ? nullptr : &*found;
}

// A library key holds the preset's id at offset 0 and its revision at 16. The offset must leave a
// whole UUID before the end of the key.
Uuid uuid_at(const LibraryKey& key, size_t offset) {
    Uuid uuid;
    std::copy_n(key.begin() + offset, uuid.bytes.size(), uuid.bytes.begin());
    return uuid;
}

// A key that no longer names an entry: the sheet closes, the list is asked for again, and the user is told.
void report_changed_entry(StudioState& app, const LibraryKey& key) {
    show_preset_error_status(app, FailureReport{EngineError::Conflict, {},
                                                "preset " + uuid_text(uuid_at(key, 0)) + " (revision " +
                                                    uuid_text(uuid_at(key, 16)) +
                                                    ") is no longer in the library this window listed"});
}

// The presets worker's request for a sheet's operation; none for an unknown operation.
std::optional<PresetRequest> sheet_request(uint8_t operation, std::string name, const LibraryKey& key) {
    // All operations but SaveNew send the revision along with the id, so they name the exact
    // version the user saw listed.
    const Uuid id = uuid_at(key, 0);
    const Uuid revision = uuid_at(key, 16);
    switch (operation) {
        case PendingPresetOperation::SaveNew: return library_request::Save{std::move(name)};
        case PendingPresetOperation::Rename: return library_request::Rename{std::move(name), id, revision};
        case PendingPresetOperation::Overwrite: return library_request::Replace{id, revision};
        case PendingPresetOperation::Delete: return library_request::Delete{id, revision};
        default: return std::nullopt;
    }
}

// Scene choices, a program reset and a factory preset replace what the proposals were made from, so they
// end the session and edit the main program.
bool edits_main_program(const AuditionCommand& command) {
    return std::holds_alternative<audition::SelectScene>(command) ||
           std::holds_alternative<audition::ResetProgram>(command) ||
           std::holds_alternative<audition::LoadFactoryPreset>(command);
}

// True only for a SetValue aimed at Bypass; the value it sets plays no part.
bool sets_bypass(const AuditionCommand& command) {
    const auto* set = std::get_if<audition::SetValue>(&command);
    return set != nullptr && set->id == ParamId::Bypass;
}

}  // namespace

void open_preset_sheet(StudioState& app, const ui_action::OpenPresetSheet& request) {
    const uint8_t mode = request.mode;
    // The check takes Delete as the highest operation, so an operation added after it would be
    // dropped here.
    if (mode > PendingPresetOperation::Delete) return;
    const bool keeps_proposal = mode == PendingPresetOperation::SaveNew || mode == PendingPresetOperation::Overwrite;
    // Settled before any page field changes, so a refusal opens no sheet. For Overwrite it also
    // comes before the lookup, so the proposal stays kept even if the entry turns out to be gone.
    if (keeps_proposal && !keep_proposal_choice(app)) return;
    std::string name;
    if (mode != PendingPresetOperation::SaveNew) {
        const LibraryEntry* entry = find_library_entry(app, request.key);
        if (entry == nullptr) {
            report_changed_entry(app, request.key);
            return;
        }
        name = entry->name;
    }
    // Written only once every check has passed, so the mode, key and name on the page belong to
    // the same request.
    app.page.preset_sheet_mode = mode;
    app.page.preset_sheet_key = request.key;
    app.page.preset_sheet_extra = request.extra;
    app.page.preset_sheet_name = std::move(name);
}

namespace ui_action {

void run(StudioState& app, toolkit::Context&, const ToggleMixAssist&) {
    // Starts only from fully off. With a session open, or merely armed and still waiting, the same
    // action turns both off.
    if (!app.audition.session() && !app.audition.mix_assist_armed()) {
        app.audition.arm_mix_assist();
        start_mix_assist(app);
        return;
    }
    app.audition.disarm_mix_assist();
    app.audition.close_session();
}

void run(StudioState& app, toolkit::Context&, const SelectProposal& action) {
    std::optional<AuditionSession>& session = app.audition.session();
    // Needs an open session with a proposal selected; an index past the last history is ignored.
    if (!session || !session->selected || action.index >= session->histories.size()) return;
    // The edit belongs to the proposal still selected, so it is committed before the index moves
    // on.
    commit_selected_edit(*session, false);
    session->selected = action.index;
}

void run(StudioState& app, toolkit::Context&, const OpenPresetSheet& action) { open_preset_sheet(app, action); }

void run(StudioState& app, toolkit::Context&, const CommitPresetSheet& action) {
    // The name is copied, not moved, out of the page, so a refused request leaves the sheet open
    // with the typed text in place.
    std::optional<PresetRequest> request = sheet_request(action.operation, app.page.preset_sheet_name, action.key);
    if (!request) return;
    if (auto sent = ensure_preset_worker(app, std::move(*request)); !sent) {
        show_preset_error_status(app, sent.error());
        return;
    }
    app.page.preset_sheet_mode = PendingPresetOperation::None;
    // Remembers which operation on which key was sent, since the worker's answer comes later.
    app.pending_preset_operation = PendingPresetOperation{action.operation, action.key};
}

void run(StudioState& app, toolkit::Context&, const ApplyLibraryPreset& action) {
    const LibraryEntry* entry = find_library_entry(app, action.key);
    if (entry == nullptr) {
        report_changed_entry(app, action.key);
        return;
    }
    // A patch that is refused leaves the current preset and the open session as they were.
    if (!apply_scene_patch_document(app.audition.main(), entry->patch)) return;
    app.current_library_preset = entry->id.bytes;
    app.audition.close_session();
}

void run(StudioState& app, toolkit::Context&, const ReloadLibrary&) { reload_preset_library(app); }

void run(StudioState& app, toolkit::Context&, const Audition& action) {
    app.audition.disarm_mix_assist();
    const AuditionCommand& command = action.command;
    // Checked before the session can be closed below, so an index out of range does not cost the
    // user the proposals.
    if (const auto* preset = std::get_if<audition::LoadFactoryPreset>(&command);
        preset != nullptr && preset->index >= static_cast<uint64_t>(kFactoryPresetCount)) {
        return;
    }
    std::optional<AuditionSession>& session = app.audition.session();
    // session refers to the optional itself, not to a copy, so the test below sees the close and
    // the command goes on to the main program.
    if (edits_main_program(command)) app.audition.close_session();
    if (session) {
        // On a frozen session a bypass first makes the same call as CompareMyVersion with on at 0,
        // and only then is it dispatched.
        if (sets_bypass(command) && session->frozen) commit_selected_edit(*session, false);
        (void)dispatch_parameter_command(*session, command);  // a refused edit changes nothing
        return;
    }
    if (!dispatch_audition_command(app.audition.main(), command)) app.files.status = kFileError;
}

void run(StudioState& app, toolkit::Context&, const MatchTone&) {
    const StudioFiles& files = app.files;
    if (!files.reference || !files.reference->analysis) return;
    // The live spectrum is used while live input is on, and also when the opened file has no
    // analysis yet or there is no file. This is also what makes the dereference in the next line
    // valid.
    const bool from_live = app.live || !files.source || !files.source->analysis;
    const SpectrumFrame& source = from_live ? app.playback.live_view.displayed_processed : files.source->analysis->average;
    const std::optional<Patch> matched =
        compare_band_levels(source, files.reference->analysis->average, current_program_view(app).effective);
    // No match means no change, and no message either.
    if (!matched) return;
    std::optional<AuditionSession>& session = app.audition.session();
    // With a session open the match goes to the selected proposal and the main program stays as it
    // is. The casts give both branches one type, as the two calls may return different ones.
    const bool applied = session ? static_cast<bool>(apply_patch_to_selected(*session, *matched))
                                 : static_cast<bool>(apply_scene_patch(app.audition.main(), *matched));
    if (!applied) app.files.status = kFileError;
}

void run(StudioState& app, toolkit::Context&, const AdjustLevel& action) {
    // The open proposal is settled first, even if there is then no track to adjust; a refusal
    // stops the action.
    if (!keep_proposal_choice(app)) return;
    if (!app.files.source || !app.files.source->track) return;
    submit_job(app, job::AdjustLevel{app.files.source->track, action.target_lufs});
}

void run(StudioState& app, toolkit::Context&, const CompareMyVersion& action) {
    std::optional<AuditionSession>& session = app.audition.session();
    if (!session) return;
    // Any nonzero value counts as on.
    commit_selected_edit(*session, action.on != 0);
}

void run(StudioState& app, toolkit::Context&, const CloseMixAssist&) {
    // The same two steps as the off branch of ToggleMixAssist, but this action can never start a
    // run.
    app.audition.disarm_mix_assist();
    app.audition.close_session();
}

// The result is dropped because nothing here depends on whether the proposal was kept.
void run(StudioState& app, toolkit::Context&, const KeepProposal&) { (void)keep_proposal_choice(app); }

}  // namespace ui_action
}  // namespace veltrane
