/*
 * Captures the project state as a snapshot and compares it with the saved one to tell whether
 * there are unsaved changes. A snapshot needs a source with audio, and its play position is
 * clamped to 0..1 but left out of the comparison, so moving the playhead alone is no change.
 */
#include "engine/documents/project_snapshot.h"

#include "base/numbers.h"

namespace veltrane {
namespace {

bool same_audio(const SnapshotAudio& a, const SnapshotAudio& b) { return a.name == b.name && a.audio == b.audio; }

}  // namespace

bool program_equals(const ProjectSnapshot& a, const ProjectSnapshot& b) {
    if (!(a.program == b.program) || a.repeat != b.repeat) return false;
    if (!passages_equal(a.selection, b.selection)) return false;
    if (!same_audio(a.source, b.source)) return false;
    if (a.reference.has_value() != b.reference.has_value()) return false;
    return !a.reference || same_audio(*a.reference, *b.reference);
}

std::optional<ProjectSnapshot> make_project_snapshot(const ProjectState& state) {
    if (!state.source || !state.source->audio) return std::nullopt;
    return ProjectSnapshot{*state.source,  state.reference, state.selection, clampf(state.play_position, 0.0f, 1.0f),
                           state.repeat,   state.program};
}

bool has_unsaved_project_changes(const std::optional<ProjectSnapshot>& saved, const ProjectState& state,
                                 bool live_input) {
    if (live_input) return false;
    const std::optional<ProjectSnapshot> current = make_project_snapshot(state);
    // With just one side present the answer is yes, as for a loaded source never saved; with both
    // absent it is no.
    if (!saved || !current) return saved.has_value() != current.has_value();
    return !program_equals(*saved, *current);
}

}  // namespace veltrane
