/*
 * Checks how a history of Programs reacts to edits: single commands go through
 * dispatch_audition_command, whole Patches and Programs through their own apply calls, and the
 * tests then read current(), the undo and redo lists and pending(). An undo entry holds the
 * Program from before a step, while the latest state is in current(). Edits between BeginEdit and
 * CommitEdit fold into one step. Refused input has to come back as an ApiError with the history as
 * it was.
 */
#include "engine/api/program_history.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/mixbus/factory_presets.h"

namespace veltrane {
namespace {

using namespace audition;
using P = ParamId;

// Reads scene A's stored Patch, not the effective one. That is enough here because the starting
// Program has A selected and morph 0, so the Bass edits land in A.
float bass_of(const Program& program) { return patch_value(program.scene(SceneSlot::A).patch, P::Bass); }

TEST(ProgramHistory, StartsEmptyWithTheDefaultHistoryProgram) {
    const ProgramHistory history = create_program_history();
    EXPECT_EQ(history.current(), default_history_program());
    EXPECT_TRUE(history.undo_entries().empty());
    EXPECT_TRUE(history.redo_entries().empty());
    EXPECT_FALSE(history.pending());
    EXPECT_FALSE(has_unsaved_changes(std::span(&history, 1)));
}

TEST(ProgramHistory, KeepsTheNewest128UndoSteps) {
    ProgramHistory history = create_program_history();
    // states[i] is the Program before edit i and states[130] the final one. The 130 edits
    // therefore offer states[0] to states[129] for undo, and a limit of 128 leaves states[2] to
    // states[129].
    std::vector<Program> states = {history.current()};
    for (int i = 0; i < 130; ++i) {
        // Bass climbs in steps of 0.1 from -8.0 to 4.9, so consecutive edits always differ and the
        // number of steps can be predicted.
        ASSERT_TRUE(dispatch_audition_command(history, SetValue{-8.0f + 0.1f * static_cast<float>(i), P::Bass}).ok());
        states.push_back(history.current());
    }
    ASSERT_EQ(history.undo_entries().size(), 128u);
    // The first two states are lost; the rest are there, oldest first.
    EXPECT_EQ(history.undo_entries().front(), states[2]);
    EXPECT_EQ(history.undo_entries().back(), states[129]);

    for (int i = 0; i < 128; ++i) ASSERT_TRUE(dispatch_audition_command(history, Undo{}).ok());
    EXPECT_EQ(history.current(), states[2]);
    EXPECT_EQ(history.redo_entries().size(), 128u);
    // Undo with nothing left is still a successful command: the result can be dereferenced, and
    // its view shows the unchanged Program.
    const ProgramView view = *dispatch_audition_command(history, Undo{});
    EXPECT_FALSE(view.can_undo);
    EXPECT_EQ(view.program, states[2]);

    // Redo has to refill the undo list to its full 128 entries while it empties its own, ending on
    // the state after the last edit.
    for (int i = 0; i < 128; ++i) ASSERT_TRUE(dispatch_audition_command(history, Redo{}).ok());
    EXPECT_EQ(history.current(), states[130]);
    EXPECT_EQ(history.undo_entries().size(), 128u);
    EXPECT_TRUE(history.redo_entries().empty());
}

TEST(ProgramHistory, ADragIsOneStepHoldingTheProgramFromBeforeIt) {
    ProgramHistory history = create_program_history();
    const Program before = history.current();
    ASSERT_TRUE(dispatch_audition_command(history, BeginEdit{}).ok());
    // Ten values from 0.5 to 5.0 stand for the moves of one drag; none of the values in between
    // may show up as an undo entry.
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(dispatch_audition_command(history, SetValue{0.5f * static_cast<float>(i), P::Bass}).ok());
    EXPECT_TRUE(has_unsaved_changes(std::span(&history, 1)));  // the open edit counts
    ASSERT_TRUE(dispatch_audition_command(history, CommitEdit{}).ok());

    ASSERT_EQ(history.undo_entries().size(), 1u);
    EXPECT_EQ(history.undo_entries().front(), before);
    EXPECT_EQ(bass_of(history.current()), 5.0f);

    const ProgramView view = *dispatch_audition_command(history, Undo{});
    EXPECT_EQ(view.program, before);
    EXPECT_TRUE(view.can_redo);
    EXPECT_FALSE(view.can_undo);
}

TEST(ProgramHistory, WholePatchLoadsKeepInputAndBypass) {
    ProgramHistory history = create_program_history();
    // These two edits record one step each, which is why the load below brings the count to 3.
    ASSERT_TRUE(dispatch_audition_command(history, SetValue{-4, P::Input}).ok());
    ASSERT_TRUE(dispatch_audition_command(history, SetValue{1, P::Bypass}).ok());

    Patch loaded = factory_preset_patches()[30];
    // Gives the loaded Patch an Input of its own, so that the -4 found afterwards can only have
    // come from the history.
    set_patch_value(loaded, P::Input, 9);
    const ProgramEdit view = apply_scene_patch(history, loaded);
    ASSERT_TRUE(view.ok());
    const Scene& a = view->program.scene(SceneSlot::A);
    EXPECT_EQ(patch_value(a.patch, P::Input), -4.0f);
    EXPECT_EQ(patch_value(a.patch, P::Bypass), 1.0f);
    EXPECT_EQ(patch_value(a.patch, P::Release), 260.0f);  // "Cedar"
    // The values started as factory preset 30, but a Patch loaded this way carries no preset
    // number into the scene.
    EXPECT_EQ(a.preset, std::nullopt);
    EXPECT_EQ(history.undo_entries().size(), 3u);

    // The same Patch again changes nothing and records nothing.
    ASSERT_TRUE(apply_scene_patch_document(history, loaded).ok());
    EXPECT_EQ(history.undo_entries().size(), 3u);

    Patch broken = loaded;
    // Width ends at 200, so 201 is just out of range. A bad Patch is reported with the subject
    // "curve", whereas the bad Programs in the tests below give "program".
    broken.values[index_of(P::Width)] = 201;
    const Program kept = history.current();
    const ProgramEdit refused = apply_scene_patch(history, broken);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), (ApiError{"invalid_argument", "curve"}));
    EXPECT_EQ(history.current(), kept);
}

TEST(ProgramHistory, ProgramEditsAreCheckedAndCommitAnOpenEdit) {
    ProgramHistory history = create_program_history();
    ASSERT_TRUE(dispatch_audition_command(history, BeginEdit{}).ok());
    ASSERT_TRUE(dispatch_audition_command(history, SetValue{4, P::Bass}).ok());

    Program invalid = default_program();
    invalid.morph = 2.0f;
    const ProgramEdit refused = apply_program_edit(history, invalid);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().subject, "program");
    EXPECT_TRUE(history.pending()) << "a refused Program touches nothing";

    // An accepted Program closes the open drag first and then records itself. Undoing once would
    // therefore bring back Bass 4, and undoing twice the starting Program.
    ASSERT_TRUE(apply_program_edit(history, default_program()).ok());
    ASSERT_EQ(history.undo_entries().size(), 2u);  // the drag, then the replaced Program
    EXPECT_EQ(history.undo_entries().front(), default_history_program());
    EXPECT_EQ(bass_of(history.undo_entries().back()), 4.0f);
    EXPECT_EQ(history.current(), default_program());

    ASSERT_TRUE(apply_program_edit(history, default_program()).ok());  // unchanged: no step
    EXPECT_EQ(history.undo_entries().size(), 2u);
}

TEST(ProgramHistory, ResetEmptiesEverything) {
    ProgramHistory history = create_program_history();
    ASSERT_TRUE(dispatch_audition_command(history, SetValue{4, P::Bass}).ok());
    // Leaves one redo step, and the next line opens an edit, so the reset has both to clear and
    // the refused reset has something to preserve.
    ASSERT_TRUE(dispatch_audition_command(history, Undo{}).ok());
    ASSERT_TRUE(dispatch_audition_command(history, BeginEdit{}).ok());

    Program invalid = default_program();
    invalid.scenes[0].preset = 200;
    const Result<void, ApiError> refused = reset_program_history(history, invalid);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().subject, "program");
    EXPECT_EQ(history.redo_entries().size(), 1u);

    ASSERT_TRUE(reset_program_history(history, default_program()).ok());
    EXPECT_EQ(history.current(), default_program());
    EXPECT_TRUE(history.undo_entries().empty());
    EXPECT_TRUE(history.redo_entries().empty());
    EXPECT_FALSE(history.pending());
}

// The new history takes the given Scene into A, keeps scene B and the effective Input of the
// source, and starts without steps.
TEST(ProgramHistory, HistoryFromSceneStartsFreshWithTheSourcesGlobals) {
    ProgramHistory source = create_program_history();
    ASSERT_TRUE(dispatch_audition_command(source, SetValue{2.5f, P::Input}).ok());

    const Result<ProgramHistory, ApiError> made = history_from_scene(source, {factory_preset_patches()[44], 44});
    ASSERT_TRUE(made.ok());
    EXPECT_TRUE(made->undo_entries().empty());
    EXPECT_FALSE(made->pending());
    const Scene& a = made->current().scene(SceneSlot::A);
    EXPECT_EQ(a.preset, 44);
    EXPECT_EQ(patch_value(a.patch, P::Input), 2.5f);
    EXPECT_EQ(made->current().scene(SceneSlot::B), source.current().scene(SceneSlot::B));
    EXPECT_EQ(source.undo_entries().size(), 1u) << "the source is left alone";

    Scene broken{factory_preset_patches()[44], 44};
    // The byte is written straight into the array; a switch holding 3 makes the resulting Program
    // invalid, so no history is returned.
    broken.patch.switches[0] = 3;
    const Result<ProgramHistory, ApiError> refused = history_from_scene(source, broken);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().subject, "program");
}

TEST(ProgramHistory, UnsavedChangesOfSeveralHistories) {
    std::vector<ProgramHistory> histories = {create_program_history(), create_program_history()};
    EXPECT_FALSE(has_unsaved_changes(histories));
    // Selecting a scene is an undoable step like a value edit, and one changed history is enough
    // to make the whole group count as unsaved.
    ASSERT_TRUE(dispatch_audition_command(histories[1], SelectScene{SceneSlot::B}).ok());
    EXPECT_TRUE(has_unsaved_changes(histories));
    ASSERT_TRUE(dispatch_audition_command(histories[1], Undo{}).ok());
    EXPECT_FALSE(has_unsaved_changes(histories)) << "only redo steps left";
}

}  // namespace
}  // namespace veltrane
