#pragma once
// A Program with its edit history: an undo ring of at most 128 earlier Programs, a redo ring and the
// snapshot of a continuous edit in progress, so that one dial drag becomes one undo step. Every user edit
// goes through dispatch_audition_command, which answers a ProgramView or an ApiError.

#include <cstddef>
#include <deque>
#include <optional>
#include <span>

#include "base/result.h"
#include "core/mixbus/patch.h"
#include "engine/api/api_error.h"
#include "engine/api/audition_command.h"
#include "engine/api/program.h"

namespace veltrane {

// The answer of every history operation.
struct ProgramView {
    Patch effective;  // the effective Patch of the current Program
    Program program;  // a copy of the current Program
    bool can_undo;
    bool can_redo;

    friend bool operator==(const ProgramView&, const ProgramView&) = default;
};

using ProgramEdit = Result<ProgramView, ApiError>;

class ProgramHistory {
public:
    static constexpr size_t kUndoLimit = 128;

    const Program& current() const { return current_; }
    // Oldest first.
    const std::deque<Program>& undo_entries() const { return undo_; }
    // Newest last.
    const std::deque<Program>& redo_entries() const { return redo_; }
    // The Program from before the open continuous edit; none while no edit is open.
    const std::optional<Program>& pending() const { return pending_; }

private:
    explicit ProgramHistory(Program current) : current_(current) {}

    // Pushes `before` as the newest undo step, dropping the oldest at the limit, and forgets the redo steps.
    void record(const Program& before);

    friend ProgramHistory create_program_history();
    friend void commit_pending_edit(ProgramHistory& history);
    friend ProgramEdit dispatch_audition_command(ProgramHistory& history, const AuditionCommand& command);
    friend ProgramEdit apply_program_edit(ProgramHistory& history, const Program& program);
    friend Result<void, ApiError> reset_program_history(ProgramHistory& history, const Program& program);
    friend Result<ProgramHistory, ApiError> history_from_scene(const ProgramHistory& source, const Scene& scene);

    // Invariants: undo_.size() + redo_.size() <= kUndoLimit; current_ is a valid Program.
    std::deque<Program> undo_;
    std::deque<Program> redo_;
    Program current_;
    std::optional<Program> pending_;
};

// Empty rings, the default history Program, no edit open.
ProgramHistory create_program_history();
ProgramView program_view(const ProgramHistory& history);

// Closes an open continuous edit; it becomes one undo step when the Program changed since it opened.
void commit_pending_edit(ProgramHistory& history);
ProgramEdit dispatch_audition_command(ProgramHistory& history, const AuditionCommand& command);
// Replaces the whole Program as one undo step; an invalid Program is refused ("program").
ProgramEdit apply_program_edit(ProgramHistory& history, const Program& program);
// Brings a whole Patch into the selected scene (no preset), keeping Input and Bypass; an invalid Patch is
// refused ("curve").
ProgramEdit apply_scene_patch(ProgramHistory& history, const Patch& patch);
// The same, for the Patch of a loaded preset file.
ProgramEdit apply_scene_patch_document(ProgramHistory& history, const Patch& patch);
// Replaces the Program and empties both rings and the open edit (when a project is opened).
Result<void, ApiError> reset_program_history(ProgramHistory& history, const Program& program);
// A new history whose Program is the source's with `scene` stored as the selected scene (keeping Input and
// Bypass).
Result<ProgramHistory, ApiError> history_from_scene(const ProgramHistory& source, const Scene& scene);
// True when any history has an open edit or an undo step.
bool has_unsaved_changes(std::span<const ProgramHistory> histories);

}  // namespace veltrane
