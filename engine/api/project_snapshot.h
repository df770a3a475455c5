#pragma once
// What a project looked like when it was last opened or saved; comparing it with the present state tells
// whether the project has unsaved changes.

#include <memory>
#include <optional>
#include <string>

#include "engine/api/program.h"
#include "engine/service/passage.h"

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

}  // namespace veltrane
