/*
 * Builds a session around candidate histories, routes edits to the chosen one, and finally carries
 * its effective patch into the main history. Edits act on the candidate's own ProgramHistory, so
 * the main program is not written before apply_session_choice. Both ways of making a session store
 * a baseline patch in source, which that last step uses to tell whether Input or Bypass was
 * changed. While the frozen flag is set, the edit functions refuse and program_view falls back to
 * the main program.
 */
#include "engine/audition/audition_session.h"

#include <type_traits>
#include <variant>

#include "base/check.h"
#include "core/mixbus/factory_presets.h"

namespace veltrane {
namespace {

// A preset preview leaves selected empty and holds a single history, so no selection means index
// 0.
size_t chosen_index(const AuditionSession& session) { return session.selected.value_or(0); }

ProgramHistory& chosen(AuditionSession& session) {
    VELTRANE_CHECK(chosen_index(session) < session.histories.size());
    return session.histories[chosen_index(session)];
}

bool is_parameter_command(const AuditionCommand& command) {
    return std::visit(
        [](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            return std::is_same_v<C, audition::SetValue> || std::is_same_v<C, audition::ResetSection> ||
                   std::is_same_v<C, audition::Undo> || std::is_same_v<C, audition::Redo> ||
                   std::is_same_v<C, audition::BeginEdit> || std::is_same_v<C, audition::CommitEdit>;
        },
        command);
}

bool switch_on(const Patch& patch, ParamId id) { return patch_value(patch, id) >= 0.5f; }

}  // namespace

Result<AuditionSession, ApiError> load_factory_preset(const ProgramHistory& main, uint64_t index) {
    // Tested at full width before the narrowing below, where an index of 256 would turn into
    // preset 0.
    if (index >= static_cast<uint64_t>(kFactoryPresetCount)) return fail(invalid_argument(ApiSubject::Preset));
    const auto preset = static_cast<uint8_t>(index);
    Result<ProgramHistory, ApiError> history = history_from_scene(main, Scene{factory_preset_patches()[preset], preset});
    if (!history) return fail(invalid_argument(ApiSubject::Program));
    // selected stays empty on purpose: apply_session_choice takes that as the sign of a preset
    // preview and then passes the preset number on.
    AuditionSession session;
    session.histories.push_back(std::move(history).value());
    session.preset = preset;
    session.source = effective_patch(main.current());
    return session;
}

AuditionSession audition_session_from_proposals(AssistProposals proposals) {
    AuditionSession session;
    session.histories = std::move(proposals.histories);
    session.selected = 0;
    session.marker = proposals.marker;
    session.source = proposals.source;
    return session;
}

ProgramEdit dispatch_parameter_command(AuditionSession& session, const AuditionCommand& command) {
    if (session.frozen || !is_parameter_command(command)) return fail(invalid_argument(ApiSubject::Audition));
    return dispatch_audition_command(chosen(session), command);
}

Result<void, ApiError> apply_patch_to_selected(AuditionSession& session, const Patch& patch) {
    // Frozen is tested first, so an invalid patch given to a frozen session reports Audition, not
    // Curve.
    if (session.frozen) return fail(invalid_argument(ApiSubject::Audition));
    if (!validate_patch(patch)) return fail(invalid_argument(ApiSubject::Curve));
    ProgramEdit edit = apply_scene_patch(chosen(session), patch);
    if (!edit) return fail(edit.error());
    return {};
}

const ProgramHistory& selected_history(const AuditionSession& session) {
    VELTRANE_CHECK(chosen_index(session) < session.histories.size());
    return session.histories[chosen_index(session)];
}

std::optional<Patch> selected_effective_patch(const AuditionSession& session) {
    if (session.frozen) return std::nullopt;
    return effective_patch_of_selected(session);
}

Patch effective_patch_of_selected(const AuditionSession& session) {
    return effective_patch(selected_history(session).current());
}

// The commit does not look at the flag, so an open edit is closed both when freezing and when
// unfreezing.
void commit_selected_edit(AuditionSession& session, bool frozen) {
    commit_pending_edit(chosen(session));
    session.frozen = frozen;
}

ProgramView program_view(const AuditionSession& session, const ProgramHistory& main) {
    // Starting from the main view leaves the fields that are not overwritten below describing the
    // main program, even while a candidate is shown.
    ProgramView view = program_view(main);
    if (session.frozen) return view;
    const ProgramView candidate = program_view(selected_history(session));
    view.program = candidate.program;
    view.effective = candidate.effective;
    view.can_undo = candidate.can_undo;
    view.can_redo = candidate.can_redo;
    return view;
}

// Works on a copy of the main program and hands it over in one call at the end, so the scene,
// Input and Bypass changes land together.
ProgramEdit apply_session_choice(const AuditionSession& session, ProgramHistory& main) {
    const std::optional<uint8_t> preset = session.selected ? std::nullopt : std::optional<uint8_t>(session.preset);
    const Patch chosen_patch = effective_patch_of_selected(session);
    Program program = main.current();
    store_scene_keep_globals(program, Scene{chosen_patch, preset});
    // Input and Bypass are program-wide: a change made inside the candidate goes to both scenes.
    const float input = patch_value(chosen_patch, ParamId::Input);
    // The baseline is the patch from when the session was made, not the main program as it is now.
    // With Input at 0 then and 3 in the candidate, every scene gets 3; if the two are equal, this
    // step writes nothing.
    if (!(input == patch_value(session.source, ParamId::Input))) {
        for (Scene& scene : program.scenes) set_patch_value(scene.patch, ParamId::Input, input);
    }
    // Compares on/off states through the 0.5 threshold, so 0.0 against 0.3 is no change.
    if (switch_on(chosen_patch, ParamId::Bypass) != switch_on(session.source, ParamId::Bypass)) {
        const float bypass = patch_value(chosen_patch, ParamId::Bypass);
        for (Scene& scene : program.scenes) set_patch_value(scene.patch, ParamId::Bypass, bypass);
    }
    return apply_program_edit(main, program);
}

}  // namespace veltrane
