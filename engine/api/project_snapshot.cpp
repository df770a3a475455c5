/*
 * Compares two project snapshots, taking audio as equal only when the name and the shared object
 * are both the same.
 */
#include "engine/api/project_snapshot.h"

namespace veltrane {
namespace {

bool same_audio(const SnapshotAudio& a, const SnapshotAudio& b) { return a.name == b.name && a.audio == b.audio; }

}  // namespace

bool program_equals(const ProjectSnapshot& a, const ProjectSnapshot& b) {
    if (!(a.program == b.program) || a.repeat != b.repeat) return false;
    if (!passages_equal(a.selection, b.selection)) return false;
    if (!same_audio(a.source, b.source)) return false;
    if (a.reference.has_value() != b.reference.has_value()) return false;
    // Both references are present or both absent by now, so testing one allows reading both.
    return !a.reference || same_audio(*a.reference, *b.reference);
}

}  // namespace veltrane
