// The command dispatcher: every user edit of a Program, recorded in its history.

#include <cmath>
#include <type_traits>

#include "base/check.h"
#include "base/numbers.h"
#include "core/mixbus/factory_presets.h"
#include "engine/api/program_history.h"

namespace veltrane {
namespace {

// What a command did to the current Program.
enum class Outcome {
    Edited,      // record the change as an undo step (unless a continuous edit is open)
    HistoryMove  // undo or redo: the rings are already updated
};

using Applied = Result<Outcome, ApiError>;

// Pops the newest entry of `from` into `current`, pushing `current` onto `to`. No limit applies: the
// entries only move between the two rings.
void step(std::deque<Program>& from, std::deque<Program>& to, Program& current) {
    if (from.empty()) return;
    to.push_back(current);
    current = from.back();
    from.pop_back();
}

}  // namespace

ProgramEdit dispatch_audition_command(ProgramHistory& history, const AuditionCommand& command) {
    const bool continuous = std::holds_alternative<audition::SetValue>(command) ||
                            std::holds_alternative<audition::SetMorph>(command);
    if (!continuous) commit_pending_edit(history);

    const Program before = history.current_;
    Program& current = history.current_;
    using namespace audition;

    const Applied applied = std::visit(
        [&](const auto& c) -> Applied {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, LoadFactoryPreset>) {
                if (c.index >= static_cast<uint64_t>(kFactoryPresetCount))
                    return fail(invalid_argument(ApiSubject::Preset));
                const auto index = static_cast<uint8_t>(c.index);
                store_scene_keep_globals(current, Scene{factory_preset_patches()[index], index});
            } else if constexpr (std::is_same_v<C, SetValue>) {
                if (!std::isfinite(c.value)) return fail(invalid_argument(ApiSubject::Value));
                set_parameter(current, c.id, c.value);
            } else if constexpr (std::is_same_v<C, SelectScene>) {
                current.selected = c.scene;
                current.morph = c.scene == SceneSlot::A ? 0.0f : 1.0f;
            } else if constexpr (std::is_same_v<C, CopyScene>) {
                copy_selected_scene(current);
            } else if constexpr (std::is_same_v<C, SetMorph>) {
                if (!std::isfinite(c.position)) return fail(invalid_argument(ApiSubject::Position));
                current.morph = clampf(c.position, 0.0f, 1.0f);
                if (current.morph == 0.0f) current.selected = SceneSlot::A;
                if (current.morph == 1.0f) current.selected = SceneSlot::B;
            } else if constexpr (std::is_same_v<C, BakeMorph>) {
                bake_morph(current);
            } else if constexpr (std::is_same_v<C, ResetSection>) {
                // Checked before anything changes: only the six stages can be reset.
                VELTRANE_CHECK(static_cast<int>(c.section) < kStageSectionCount);
                bake_morph(current);
                copy_patch_section(current.selected_scene().patch, default_patch(), c.section);
            } else if constexpr (std::is_same_v<C, ResetProgram>) {
                current = default_program();
            } else if constexpr (std::is_same_v<C, Undo>) {
                step(history.undo_, history.redo_, current);
                return Outcome::HistoryMove;
            } else if constexpr (std::is_same_v<C, Redo>) {
                step(history.redo_, history.undo_, current);
                return Outcome::HistoryMove;
            } else if constexpr (std::is_same_v<C, BeginEdit>) {
                history.pending_ = current;
            } else {
                static_assert(std::is_same_v<C, CommitEdit>);  // committed above
            }
            return Outcome::Edited;
        },
        command);

    if (!applied) return fail(applied.error());
    // While a continuous edit is open nothing is recorded; its opening snapshot is recorded on commit.
    if (*applied == Outcome::Edited && !history.pending_ && !(current == before)) history.record(before);
    return program_view(history);
}

}  // namespace veltrane
