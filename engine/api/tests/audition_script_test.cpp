// Command scripts replayed through the dispatcher: after every command the answer (or the refusal) and
// the history's state are checked against the expected values.

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "engine/api/program_history.h"

#include "base/test_support/non_finite.h"

namespace veltrane {
namespace {

using namespace audition;
using P = ParamId;
constexpr SceneSlot A = SceneSlot::A;
constexpr SceneSlot B = SceneSlot::B;
using veltrane::test_support::kNaN;

enum class In { Effective, SceneA, SceneB };

struct ValueIs {
    In in;
    ParamId id;
    float value;
};

struct PresetIs {
    SceneSlot scene;
    std::optional<uint8_t> preset;
};

struct Step {
    AuditionCommand command;
    std::string_view refused = {};  // the subject of the refusal; empty when the command is accepted
    size_t undo = 0;                // entries in the rings after the command
    size_t redo = 0;
    SceneSlot selected = A;
    float morph = 0.0f;
    std::vector<ValueIs> values = {};
    std::vector<PresetIs> presets = {};
};

float value_in(const ProgramView& view, In in, ParamId id) {
    switch (in) {
        case In::Effective: return patch_value(view.effective, id);
        case In::SceneA: return patch_value(view.program.scene(A).patch, id);
        case In::SceneB: return patch_value(view.program.scene(B).patch, id);
    }
    return kNaN;
}

void run_script(ProgramHistory& history, const std::vector<Step>& script) {
    for (size_t i = 0; i < script.size(); ++i) {
        const Step& step = script[i];
        SCOPED_TRACE(::testing::Message() << "step " << i << " (command tag " << step.command.index() << ")");
        const Program before = history.current();
        const ProgramEdit answer = dispatch_audition_command(history, step.command);

        if (step.refused.empty()) {
            ASSERT_TRUE(answer.ok()) << "refused with " << answer.error().subject;
            EXPECT_EQ(*answer, program_view(history));
        } else {
            ASSERT_FALSE(answer.ok());
            EXPECT_EQ(answer.error(), (ApiError{"invalid_argument", step.refused}));
            EXPECT_EQ(history.current(), before) << "a refused command changes nothing";
        }
        const ProgramView view = program_view(history);
        EXPECT_EQ(history.undo_entries().size(), step.undo);
        EXPECT_EQ(history.redo_entries().size(), step.redo);
        EXPECT_EQ(view.can_undo, step.undo > 0);
        EXPECT_EQ(view.can_redo, step.redo > 0);
        EXPECT_EQ(view.program.selected, step.selected);
        EXPECT_FLOAT_EQ(view.program.morph, step.morph);
        EXPECT_EQ(view.effective, effective_patch(view.program));
        for (const ValueIs& v : step.values)
            EXPECT_NEAR(value_in(view, v.in, v.id), v.value, 1e-4) << "parameter " << index_of(v.id);
        for (const PresetIs& p : step.presets)
            EXPECT_EQ(view.program.scene(p.scene).preset, p.preset) << "scene " << static_cast<int>(p.scene);
    }
}

// A new history holds "Silk Radio" (preset 0) in A and "Dusty Keys" (preset 19) in B.
TEST(AuditionScript, ValuesEnableTheirStageAndWetADryStage) {
    ProgramHistory history = create_program_history();
    run_script(history, {
        // Silk Radio's Compression mix is 58: only Threshold changes.
        {SetValue{-30, P::Threshold}, {}, 1, 0, A, 0, {{In::SceneA, P::Threshold, -30}, {In::SceneA, P::CompressionMix, 58}}},
        {SetValue{kNaN, P::Threshold}, "value", 1, 0, A, 0, {{In::SceneA, P::Threshold, -30}}},
        {SetValue{-30, P::Threshold}, {}, 1, 0},  // the value it already has: nothing recorded
        {SetValue{-60, P::Threshold}, {}, 2, 0, A, 0, {{In::SceneA, P::Threshold, -48}}},
        {SetValue{-48, P::Threshold}, {}, 2, 0},  // equals the clamped value stored before
        {SetValue{250, P::Width}, {}, 3, 0, A, 0, {{In::SceneA, P::Width, 200}, {In::SceneB, P::Width, 78}}},
        // Input and Bypass go to both scenes.
        {SetValue{30, P::Input}, {}, 4, 0, A, 0, {{In::SceneA, P::Input, 24}, {In::SceneB, P::Input, 24}}},
        {SetValue{0.5f, P::Bypass}, {}, 5, 0, A, 0, {{In::SceneA, P::Bypass, 1}, {In::SceneB, P::Bypass, 1}}},

        // "Clean Slate" (66) has both wet mixes at 0. Loading it keeps Input and Bypass.
        {LoadFactoryPreset{66}, {}, 6, 0, A, 0,
         {{In::SceneA, P::CompressionMix, 0}, {In::SceneA, P::Input, 24}, {In::SceneA, P::Bypass, 1}},
         {{A, 66}, {B, 19}}},
        {SetValue{0, P::DynamicsEnabled}, {}, 7, 0, A, 0, {{In::SceneA, P::DynamicsEnabled, 0}}},
        // A dry, disabled compressor: Threshold also sets the mix to 75 and switches Dynamics on.
        {SetValue{-30, P::Threshold}, {}, 8, 0, A, 0,
         {{In::SceneA, P::Threshold, -30}, {In::SceneA, P::CompressionMix, 75}, {In::SceneA, P::DynamicsEnabled, 1}},
         {{A, 66}}},
        // With the mix at 10 only Threshold (and the enable) change.
        {SetValue{10, P::CompressionMix}, {}, 9, 0, A, 0, {{In::SceneA, P::CompressionMix, 10}}},
        {SetValue{0, P::DynamicsEnabled}, {}, 10, 0},
        {SetValue{-40, P::Threshold}, {}, 11, 0, A, 0,
         {{In::SceneA, P::Threshold, -40}, {In::SceneA, P::CompressionMix, 10}, {In::SceneA, P::DynamicsEnabled, 1}}},
        // Setting a mix to 0, or moving Transients, never brings the default mix back.
        {SetValue{0, P::CompressionMix}, {}, 12, 0, A, 0, {{In::SceneA, P::CompressionMix, 0}}},
        {SetValue{20, P::Transients}, {}, 13, 0, A, 0, {{In::SceneA, P::CompressionMix, 0}}},
        {SetValue{120, P::SidechainLowCut}, {}, 14, 0, A, 0, {{In::SceneA, P::CompressionMix, 75}}},
        // The saturation stage: Drive and Asymmetry give a dry stage a 50 % mix.
        {SetValue{12, P::Drive}, {}, 15, 0, A, 0, {{In::SceneA, P::Drive, 12}, {In::SceneA, P::SaturationMix, 50}}},
        {SetValue{0, P::SaturationMix}, {}, 16, 0},
        {SetValue{40, P::Asymmetry}, {}, 17, 0, A, 0, {{In::SceneA, P::SaturationMix, 50}}},
        // A switch compares as 0/1: any value from 0.5 up is "on", which it already is.
        {SetValue{0.7f, P::ColourEnabled}, {}, 17, 0},
        // Amount belongs to no stage: nothing else changes.
        {SetValue{120, P::Amount}, {}, 18, 0, A, 0, {{In::SceneA, P::Amount, 120}, {In::SceneB, P::Amount, 100}}},
    });
}

TEST(AuditionScript, ScenesMorphAndBaking) {
    ProgramHistory history = create_program_history();
    // Threshold: A -21 dB, B -27 dB (linear). Bass frequency: A 102 Hz, B 57 Hz (logarithmic).
    const float bass_frequency_at_0_4 = 102.0f * std::pow(57.0f / 102.0f, 0.4f);
    run_script(history, {
        {SelectScene{B}, {}, 1, 0, B, 1, {{In::Effective, P::Threshold, -27}}},
        {SetMorph{0.4f}, {}, 2, 0, B, 0.4f,
         {{In::Effective, P::Threshold, -23.4f}, {In::Effective, P::BassFrequency, bass_frequency_at_0_4}}},
        {SetMorph{kNaN}, "position", 2, 0, B, 0.4f},
        // Input goes to both scenes without baking the morph.
        {SetValue{3, P::Input}, {}, 3, 0, B, 0.4f, {{In::SceneA, P::Input, 3}, {In::SceneB, P::Input, 3}},
         {{A, 0}, {B, 19}}},
        // Any other value first bakes the blend into the selected scene, whose preset is then forgotten.
        {SetValue{2, P::Bass}, {}, 4, 0, B, 1,
         {{In::SceneB, P::Bass, 2}, {In::SceneB, P::Threshold, -23.4f}, {In::SceneB, P::BassFrequency, bass_frequency_at_0_4},
          {In::SceneA, P::Threshold, -21}},
         {{A, 0}, {B, std::nullopt}}},
        {SetMorph{-0.5f}, {}, 5, 0, A, 0},
        {SetMorph{1.7f}, {}, 6, 0, B, 1},
        {SetMorph{0.5f}, {}, 7, 0, B, 0.5f},
        {BakeMorph{}, {}, 8, 0, B, 1, {{In::SceneB, P::Threshold, -22.2f}}, {{B, std::nullopt}}},
        {BakeMorph{}, {}, 8, 0, B, 1},  // nothing to bake at the ends
        {CopyScene{}, {}, 9, 0, B, 1, {{In::SceneA, P::Threshold, -22.2f}}, {{A, std::nullopt}}},
        {SelectScene{A}, {}, 10, 0, A, 0},
        {LoadFactoryPreset{72}, "preset", 10, 0, A, 0},
        {LoadFactoryPreset{5}, {}, 11, 0, A, 0,
         {{In::SceneA, P::Body, 2.5f}, {In::SceneA, P::Release, 310}, {In::SceneA, P::Input, 3}}, {{A, 5}}},
        // Resetting a stage keeps the scene's preset index and the other stages.
        {ResetSection{ParamSection::Dynamics}, {}, 12, 0, A, 0,
         {{In::SceneA, P::Threshold, -18}, {In::SceneA, P::Release, 180}, {In::SceneA, P::CompressionMix, 0},
          {In::SceneA, P::Body, 2.5f}, {In::SceneA, P::Input, 3}},
         {{A, 5}}},
        {ResetProgram{}, {}, 13, 0, A, 0,
         {{In::SceneA, P::LimiterEnabled, 0}, {In::SceneA, P::Threshold, -18}, {In::SceneB, P::Threshold, -21},
          {In::SceneA, P::Input, 0}},
         {{A, std::nullopt}, {B, 0}}},
        {ResetProgram{}, {}, 13, 0},  // already the default Program: nothing recorded
    });
}

TEST(AuditionScript, LoadingAPresetDuringAMorphKeepsInputAndBypass) {
    ProgramHistory history = create_program_history();
    run_script(history, {
        {SetValue{-6, P::Input}, {}, 1, 0, A, 0},
        {SetValue{1, P::Bypass}, {}, 2, 0, A, 0},
        {SelectScene{B}, {}, 3, 0, B, 1},
        {SetMorph{0.25f}, {}, 4, 0, B, 0.25f},
        {LoadFactoryPreset{5}, {}, 5, 0, B, 1,
         {{In::SceneB, P::Input, -6}, {In::SceneB, P::Bypass, 1}, {In::SceneB, P::Body, 2.5f},
          {In::SceneA, P::Threshold, -21}},
         {{A, 0}, {B, 5}}},
    });
}

TEST(AuditionScript, UndoRedoAndContinuousEdits) {
    ProgramHistory history = create_program_history();
    run_script(history, {
        {Undo{}, {}, 0, 0},  // nothing to undo
        {Redo{}, {}, 0, 0},
        // One dial drag is one undo step.
        {BeginEdit{}, {}, 0, 0},
        {SetValue{2.0f, P::Bass}, {}, 0, 0, A, 0, {{In::SceneA, P::Bass, 2.0f}}},
        {SetValue{2.5f, P::Bass}, {}, 0, 0},
        {SetMorph{0.3f}, {}, 0, 0, A, 0.3f},  // the morph is continuous too and keeps the edit open
        {SetMorph{0.0f}, {}, 0, 0, A, 0},
        {SetValue{3.0f, P::Bass}, {}, 0, 0},
        {CommitEdit{}, {}, 1, 0, A, 0, {{In::SceneA, P::Bass, 3.0f}}},
        {Undo{}, {}, 0, 1, A, 0, {{In::SceneA, P::Bass, 1.7f}}},
        {Redo{}, {}, 1, 0, A, 0, {{In::SceneA, P::Bass, 3.0f}}},
        {Undo{}, {}, 0, 1},
        // Any recorded edit empties redo.
        {SetValue{-1, P::Air}, {}, 1, 0, A, 0, {{In::SceneA, P::Air, -1}}},
        // A drag that ends where it began leaves no step.
        {BeginEdit{}, {}, 1, 0},
        {SetValue{5, P::Presence}, {}, 1, 0},
        {SetValue{1.2f, P::Presence}, {}, 1, 0},
        {CommitEdit{}, {}, 1, 0, A, 0, {{In::SceneA, P::Presence, 1.2f}}},
        // Undo during an open edit commits it, then undoes it.
        {BeginEdit{}, {}, 1, 0},
        {SetValue{5, P::Presence}, {}, 1, 0},
        {Undo{}, {}, 1, 1, A, 0, {{In::SceneA, P::Presence, 1.2f}, {In::SceneA, P::Air, -1}}},
        {Redo{}, {}, 2, 0, A, 0, {{In::SceneA, P::Presence, 5}}},
        // A refused command still commits the open edit first.
        {BeginEdit{}, {}, 2, 0},
        {SetValue{6, P::Presence}, {}, 2, 0},
        {LoadFactoryPreset{100}, "preset", 3, 0, A, 0, {{In::SceneA, P::Presence, 6}}},
        // A command that changes nothing while no edit is open records nothing.
        {CommitEdit{}, {}, 3, 0},
        {SelectScene{A}, {}, 3, 0},
    });
}

}  // namespace
}  // namespace veltrane
