/*
 * Checks the life of an audition session: made from a preset or from proposals, edited, frozen and
 * finally applied to the main program. Each test builds its own ProgramHistory and session, then
 * compares effective Patches, views and undo entries. Together they fix the split between
 * candidate and main: edits stay in the candidate until apply_session_choice brings them over.
 */
#include "engine/audition/audition_session.h"

#include <gtest/gtest.h>

#include "core/mixbus/factory_presets.h"
#include "engine/assist/tests/tonal_test_frames.h"

namespace veltrane {
namespace {

using P = ParamId;

// The error expected whenever a session refuses a command or a Patch.
const ApiError kAudition = invalid_argument(ApiSubject::Audition);

// A fixed, finite profile, so that build_assist_proposals succeeds and `.value()` can be taken
// without a check.
ReferenceProfile test_profile() {
    ReferenceProfile profile;
    profile.rate = 48000;
    profile.bands = mid_side_bands(test_frames::neutral_frame());
    profile.loudness = -14.0f;
    profile.true_peak = -1.0f;
    profile.typical_peak = -4.0f;
    return profile;
}

AuditionSession proposal_session(const ProgramHistory& main) {
    return audition_session_from_proposals(build_assist_proposals(main, test_profile()).value());
}

TEST(LoadFactoryPreset, PreviewsThePresetWithTheMainGlobals) {
    ProgramHistory main = create_program_history();
    // Moves Input to -6 in the main program first, so the test can tell the main value from the
    // one stored in the preset.
    ASSERT_TRUE(dispatch_audition_command(main, audition::SetValue{-6.0f, P::Input}));
    EXPECT_EQ(load_factory_preset(main, 72).error(), invalid_argument(ApiSubject::Preset));

    const AuditionSession session = load_factory_preset(main, 19).value();
    ASSERT_EQ(session.histories.size(), 1u);
    EXPECT_FALSE(session.selected);
    EXPECT_EQ(session.preset, 19);
    EXPECT_FALSE(session.frozen);
    EXPECT_FALSE(session.comparison);
    // The session keeps the main effective Patch from the moment it was made, as the base for
    // later comparison.
    EXPECT_EQ(session.source, effective_patch(main.current()));
    const Scene& scene = session.histories[0].current().selected_scene();
    EXPECT_EQ(scene.preset, std::optional<uint8_t>(19));
    // The expected Patch is preset 19 with two values replaced: Input and Bypass come from the
    // main program, the rest from the preset.
    Patch expected = factory_preset_patches()[19];
    set_patch_value(expected, P::Input, -6.0f);
    set_patch_value(expected, P::Bypass, patch_value(effective_patch(main.current()), P::Bypass));
    EXPECT_EQ(scene.patch, expected);
}

TEST(AuditionSession, RefusesAllButParameterCommandsAndEverythingWhileFrozen) {
    const ProgramHistory main = create_program_history();
    AuditionSession session = proposal_session(main);
    // These commands act on scenes, the morph or the whole program, whereas a candidate accepts
    // parameter edits and undo. The variant index in the failure message tells which command
    // slipped through.
    const AuditionCommand refused[] = {audition::SelectScene{SceneSlot::B}, audition::SetMorph{0.5f},
                                       audition::LoadFactoryPreset{3}, audition::CopyScene{}, audition::BakeMorph{},
                                       audition::ResetProgram{}};
    for (const AuditionCommand& command : refused) {
        EXPECT_EQ(dispatch_parameter_command(session, command).error(), kAudition) << command.index();
    }
    ASSERT_TRUE(dispatch_parameter_command(session, audition::SetValue{3.0f, P::Bass}));
    EXPECT_EQ(patch_value(*selected_effective_patch(session), P::Bass), 3.0f);
    // Undo passes the same gate as SetValue and acts on the candidate's own history, which is why
    // the returned view offers a redo.
    const ProgramView undone = dispatch_parameter_command(session, audition::Undo{}).value();
    EXPECT_EQ(undone.effective, effective_patch(session.histories[0].current()));
    EXPECT_TRUE(undone.can_redo);

    // From here on the session counts as frozen, and even the Bass edit accepted above is refused.
    commit_selected_edit(session, true);
    EXPECT_EQ(dispatch_parameter_command(session, audition::SetValue{2.0f, P::Bass}).error(), kAudition);
    EXPECT_EQ(apply_patch_to_selected(session, default_patch()).error(), kAudition);
    // With no selected Patch to play, AuditionController::render_patch falls back to the main
    // program; program_view does the same below.
    EXPECT_FALSE(selected_effective_patch(session));
    EXPECT_EQ(program_view(session, main), program_view(main));
    // The frozen candidate itself remains readable through this function.
    EXPECT_EQ(effective_patch_of_selected(session), effective_patch(session.histories[0].current()));
}

TEST(AuditionSession, UnfrozenViewShowsTheChosenCandidate) {
    const ProgramHistory main = create_program_history();
    AuditionSession session = proposal_session(main);
    // Index 2 needs at least three proposals; a nonzero choice shows that the view follows
    // `selected` and not simply the first history.
    session.selected = 2;
    const ProgramView view = program_view(session, main);
    EXPECT_EQ(view.program, session.histories[2].current());
    EXPECT_EQ(view.effective, effective_patch(session.histories[2].current()));
    EXPECT_EQ(*selected_effective_patch(session), view.effective);

    Patch invalid = default_patch();
    // The value 9 is out of range for this switch, and the error names the Curve as its subject.
    invalid.switches[1] = 9;
    EXPECT_EQ(apply_patch_to_selected(session, invalid).error(), invalid_argument(ApiSubject::Curve));
    Patch loud = default_patch();
    set_patch_value(loud, P::Gain, 4.0f);
    ASSERT_TRUE(apply_patch_to_selected(session, loud));
    EXPECT_EQ(patch_value(*selected_effective_patch(session), P::Gain), 4.0f);
}

TEST(ApplySessionChoice, KeepsUntouchedGlobalsAndBringsChangedOnes) {
    ProgramHistory main = create_program_history();
    AuditionSession session = proposal_session(main);
    // Taken before applying, so the candidate's Threshold can be compared with what reaches the
    // main program.
    const Patch chosen = effective_patch_of_selected(session);
    // The main Input changes after the session was made; the candidate's Input was never touched.
    ASSERT_TRUE(dispatch_audition_command(main, audition::SetValue{-3.0f, P::Input}));
    // Counted after the Input edit, so the difference of one belongs to the apply step alone.
    const size_t undo_before = main.undo_entries().size();
    const ProgramView applied = apply_session_choice(session, main).value();
    EXPECT_EQ(main.undo_entries().size(), undo_before + 1);
    EXPECT_EQ(patch_value(applied.effective, P::Input), -3.0f);
    EXPECT_EQ(patch_value(applied.effective, P::Threshold), patch_value(chosen, P::Threshold));
    // Proposals do not come from a factory preset, so the scene must not name one.
    EXPECT_FALSE(main.current().selected_scene().preset);

    // Input and Bypass changed inside the candidate reach both scenes.
    ProgramHistory other = create_program_history();
    // A second main program keeps the edits of the first half out of this one.
    AuditionSession edited = proposal_session(other);
    ASSERT_TRUE(dispatch_parameter_command(edited, audition::SetValue{5.0f, P::Input}));
    ASSERT_TRUE(dispatch_parameter_command(edited, audition::SetValue{1.0f, P::Bypass}));
    ASSERT_TRUE(apply_session_choice(edited, other));
    for (const Scene& scene : other.current().scenes) {
        EXPECT_EQ(patch_value(scene.patch, P::Input), 5.0f);
        EXPECT_EQ(patch_value(scene.patch, P::Bypass), 1.0f);
    }
}

TEST(ApplySessionChoice, PresetPreviewStoresThePresetIndex) {
    ProgramHistory main = create_program_history();
    const AuditionSession session = load_factory_preset(main, 7).value();
    ASSERT_TRUE(apply_session_choice(session, main));
    EXPECT_EQ(main.current().selected_scene().preset, std::optional<uint8_t>(7));
    // The history was new, so a total of 1 also shows that loading the preview added no undo step
    // of its own.
    EXPECT_EQ(main.undo_entries().size(), 1u);
}

}  // namespace
}  // namespace veltrane
