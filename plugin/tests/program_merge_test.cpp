// Joining the editor's edit with a Program the host wrote meanwhile, and the morph rule both share.
#include <gtest/gtest.h>

#include <cmath>

#include "plugin/automation/host_parameters.h"
#include "plugin/editor/program_merge.h"

namespace veltrane::plugin {
namespace {

// The merge tests give merge_program_edit three Programs: the one the editor started from, the
// editor's result and the one the host has written since. The difference between the first two
// decides what happens: a pure morph edit or value edits in the selected scene are replayed on the
// host's Program, while a change of another kind replaces it whole. The morph test covers the rule
// for clamping and scene selection that the host's blend parameter follows too. This helper reads
// the value stored in one scene, without regard to the selection or the morph.
float value(const Program& program, SceneSlot slot, ParamId id) { return patch_value(program.scene(slot).patch, id); }

TEST(SetProgramMorph, ClampsAndSelectsAtTheEnds) {
    struct Case {
        float morph;
        float stored;
        SceneSlot selected;
    };
    // Both starting selections are tried because a morph between the ends must leave the selection
    // alone, while the ends must set it from either side. NaN has to end up as 0 with scene A; a
    // plain clamp would pass it through.
    for (const SceneSlot start : {SceneSlot::A, SceneSlot::B}) {
        for (const Case c : {Case{0.0f, 0.0f, SceneSlot::A}, Case{1.0f, 1.0f, SceneSlot::B},
                             Case{-0.5f, 0.0f, SceneSlot::A}, Case{7.0f, 1.0f, SceneSlot::B},
                             Case{NAN, 0.0f, SceneSlot::A}, Case{0.5f, 0.5f, start}}) {
            Program program = default_program();
            program.selected = start;
            set_program_morph(program, c.morph);
            EXPECT_EQ(program.morph, c.stored) << c.morph;
            EXPECT_EQ(program.selected, c.selected) << c.morph;
        }
    }
    Program program = default_program();
    // Despite the function's name, the value is in the parameter's own units: 100 here becomes a
    // morph of 1.
    apply_normalized_parameter(kBlendParameterId, program, 100.0f);
    EXPECT_EQ(program.selected, SceneSlot::B) << "the host's blend takes the same rule";
}

// Both Programs start equal and only host_ gets Air 4, so a merge that drops the host's write is
// seen by its missing Air.
class ProgramMergeTest : public ::testing::Test {
protected:
    // The host moved Air in scene A since the editor last looked.
    void SetUp() override { set_program_value(host_, ParamId::Air, 4.0f); }
    Program before_ = default_program();
    Program host_ = default_program();
};

TEST_F(ProgramMergeTest, AMorphEditCarriesOnlyTheMorph) {
    Program edited = before_;
    edited.morph = 1.0f;
    edited.selected = SceneSlot::B;
    const Program merged = merge_program_edit(before_, edited, host_);
    EXPECT_EQ(merged.morph, 1.0f);
    EXPECT_EQ(merged.selected, SceneSlot::B);
    // The edited scenes still hold the old Air, so copying them along with the morph would undo
    // the host's write.
    EXPECT_EQ(merged.scenes, host_.scenes);
}

TEST_F(ProgramMergeTest, ParameterEditsOfTheSelectedSceneCarryOnlyTheChangedIds) {
    Program edited = before_;
    set_program_value(edited, ParamId::Bass, 2.0f);
    set_program_value(edited, ParamId::Drive, 3.0f);
    host_.morph = 0.5f;  // the host also moved the blend: the edit bakes it, as an edit of the host's Program would
    const Program merged = merge_program_edit(before_, edited, host_);
    // The expected Program comes from making the same two edits on the host's, so the blend is
    // baked in just as it would be there. The direct check of Bass below does not rest on that
    // construction.
    Program expected = host_;
    set_program_value(expected, ParamId::Bass, 2.0f);
    set_program_value(expected, ParamId::Drive, 3.0f);
    EXPECT_EQ(merged, expected) << "the host's Air and blend stay";
    EXPECT_EQ(value(merged, SceneSlot::A, ParamId::Bass), 2.0f);
}

TEST_F(ProgramMergeTest, AnyOtherEditWinsWhole) {
    // Scene B is not the selected one in the default Program, so this edit cannot be replayed as a
    // value edit of the selected scene.
    const auto other_scene = [](Program& p) { set_patch_value(p.scene(SceneSlot::B).patch, ParamId::Bass, 1.0f); };
    const auto new_marker = [](Program& p) { p.scene(SceneSlot::A).preset = 3; };
    const auto input = [](Program& p) { set_program_value(p, ParamId::Input, -3.0f); };  // both scenes
    // Each half alone could be merged, but the two together are neither a pure morph edit nor pure
    // value edits.
    const auto values_and_morph = [](Program& p) {
        set_program_value(p, ParamId::Bass, 1.0f);
        p.morph = 0.25f;
    };
    // The unary plus turns each lambda into a function pointer, which gives the list a single
    // element type. In each case the host's Air is given up.
    for (const auto& change : {+other_scene, +new_marker, +input, +values_and_morph}) {
        Program edited = before_;
        change(edited);
        EXPECT_EQ(merge_program_edit(before_, edited, host_), edited);
    }
}

}  // namespace
}  // namespace veltrane::plugin
