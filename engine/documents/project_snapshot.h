#pragma once
// What a project looked like when it was last opened or saved; comparing it with the present state tells
// whether the project has unsaved changes.

#include <memory>
#include <optional>
#include <string>

#include "engine/api/program.h"
#include "engine/tracks/passage.h"

namespace veltrane {

// Decoded audio shared read-only across the engine; only its identity matters here.
class Track;

struct SnapshotAudio {
    std::string name;
    std::shared_ptr<const Track> audio;
};

struct ProjectSnapshot {
    SnapshotAudio source;
    std::optional<SnapshotAudio> reference;
    std::optional<Passage> selection;
    float play_position = 0.0f;  // 0..1; not part of the comparison
    bool repeat = false;
    Program program;
};

// Equal Programs, repeat flags and selections (IEEE), source names byte for byte with the very same source
// audio object, and references both absent or with equal names and the same audio object. The play
// position is left out: moving the playhead is not an unsaved change.
bool program_equals(const ProjectSnapshot& a, const ProjectSnapshot& b);

// What the application holds of the loaded project.
struct ProjectState {
    std::optional<SnapshotAudio> source;  // none while no track is loaded
    std::optional<SnapshotAudio> reference;
    std::optional<Passage> selection;
    float play_position = 0.0f;
    bool repeat = false;
    Program program;
};

// The snapshot of `state`, none without a source track; the play position is clamped to 0..1.
std::optional<ProjectSnapshot> make_project_snapshot(const ProjectState& state);

// Whether `state` differs from `saved`, the snapshot taken when the project was last opened or saved.
// Live input has no project to save, so it never has unsaved changes.
bool has_unsaved_project_changes(const std::optional<ProjectSnapshot>& saved, const ProjectState& state,
                                 bool live_input);

}  // namespace veltrane
