/*
 * Replaces the current Program and keeps the undo and redo rings in step with it. A replacement is
 * validated, then an open continuous edit is closed as a step of its own, and only then is the
 * Program swapped and the old one recorded if it differs. Scene loads build a complete Program and
 * take the same path, while a reset starts again with empty rings.
 */
#include "engine/api/program_history.h"

#include <utility>

namespace veltrane {

void ProgramHistory::record(const Program& before) {
    // Dropping before pushing keeps the ring at 128 entries: a full ring goes to 127 and back.
    if (undo_.size() >= kUndoLimit) undo_.pop_front();
    undo_.push_back(before);
    redo_.clear();
}

ProgramHistory create_program_history() { return ProgramHistory(default_history_program()); }

ProgramView program_view(const ProgramHistory& history) {
    const Program& current = history.current();
    return {effective_patch(current), current, !history.undo_entries().empty(), !history.redo_entries().empty()};
}

void commit_pending_edit(ProgramHistory& history) {
    // Emptying pending_ here makes a second call do nothing.
    std::optional<Program> opened = std::exchange(history.pending_, std::nullopt);
    if (opened && !(*opened == history.current_)) history.record(*opened);
}

ProgramEdit apply_program_edit(ProgramHistory& history, const Program& program) {
    if (!validate_program(program)) return fail(invalid_argument(ApiSubject::Program));
    // Must run before the swap, because it compares the open edit with current_; otherwise the
    // drag and the replacement would merge.
    commit_pending_edit(history);
    const Program before = std::exchange(history.current_, program);
    if (!(before == history.current_)) history.record(before);
    return program_view(history);
}

ProgramEdit apply_scene_patch(ProgramHistory& history, const Patch& patch) {
    if (!validate_patch(patch)) return fail(invalid_argument(ApiSubject::Curve));
    Program next = history.current();
    store_scene_keep_globals(next, Scene{patch, std::nullopt});
    return apply_program_edit(history, next);
}

ProgramEdit apply_scene_patch_document(ProgramHistory& history, const Patch& patch) {
    return apply_scene_patch(history, patch);
}

Result<void, ApiError> reset_program_history(ProgramHistory& history, const Program& program) {
    if (!validate_program(program)) return fail(invalid_argument(ApiSubject::Program));
    history.current_ = program;
    history.pending_.reset();
    history.undo_.clear();
    history.redo_.clear();
    return {};
}

Result<ProgramHistory, ApiError> history_from_scene(const ProgramHistory& source, const Scene& scene) {
    Program program = source.current();
    // Only the source's current Program is used; its rings and open edit are not carried over.
    store_scene_keep_globals(program, scene);
    if (!validate_program(program)) return fail(invalid_argument(ApiSubject::Program));
    return ProgramHistory(program);
}

bool has_unsaved_changes(std::span<const ProgramHistory> histories) {
    for (const ProgramHistory& history : histories)
        if (history.pending() || !history.undo_entries().empty()) return true;
    return false;
}

}  // namespace veltrane
