/*
 * Pins down the rules for a Program, which is two scenes, a selected slot and a morph between
 * them: its default contents, what validation refuses, when scenes are equal, and how the
 * effective Patch is matched to a factory preset or keeps its globals when a scene is stored. Most
 * tests start from a default Program and spoil or change one field at a time, so a failure points
 * at that field. Fields are often written directly to get values in that are out of range.
 */
#include "engine/api/program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/test_support/non_finite.h"
#include "core/mixbus/factory_presets.h"

namespace veltrane {
namespace {

using P = ParamId;
using veltrane::test_support::kNaN;

TEST(DefaultPrograms, HoldTheirPresets) {
    const Program history_start = default_history_program();
    // "Silk Radio" in A and "Dusty Keys" in B, with values from the printed preset table.
    EXPECT_EQ(history_start.scene(SceneSlot::A).preset, 0);
    EXPECT_EQ(history_start.scene(SceneSlot::B).preset, 19);
    EXPECT_FLOAT_EQ(patch_value(history_start.scene(SceneSlot::A).patch, P::Width), 126);
    EXPECT_FLOAT_EQ(patch_value(history_start.scene(SceneSlot::B).patch, P::Air), -4.6f);
    EXPECT_FLOAT_EQ(patch_value(history_start.scene(SceneSlot::B).patch, P::BassFrequency), 57);
    EXPECT_EQ(history_start.selected, SceneSlot::A);
    EXPECT_EQ(history_start.morph, 0.0f);
    EXPECT_TRUE(validate_program(history_start));

    const Program program = default_program();
    Patch expected_a = default_patch();
    // Switch parameters follow the continuous ones in ParamId but have their own array, so the
    // index is shifted down by kContinuousParamCount.
    expected_a.switches[index_of(P::LimiterEnabled) - kContinuousParamCount] = 0;
    EXPECT_EQ(program.scene(SceneSlot::A), (Scene{expected_a, std::nullopt}));
    EXPECT_EQ(program.scene(SceneSlot::B), (Scene{factory_preset_patches()[0], 0}));
    EXPECT_EQ(program.selected, SceneSlot::A);
    EXPECT_EQ(program.morph, 0.0f);
    EXPECT_TRUE(validate_program(program));
}

TEST(MatchingFactoryPreset, FindsThePresetTheEffectivePatchEquals) {
    EXPECT_EQ(matching_factory_preset(default_history_program()), 0);
    // The limiter is off in A: no preset has that.
    EXPECT_EQ(matching_factory_preset(default_program()), std::nullopt);

    Program program = default_history_program();
    program.selected = SceneSlot::B;
    // At morph 1 the effective Patch is B's alone, so the match moves from preset 0 to preset 19.
    program.morph = 1.0f;
    EXPECT_EQ(matching_factory_preset(program), 19);
    program.morph = 0.5f;  // halfway between two presets matches neither
    EXPECT_EQ(matching_factory_preset(program), std::nullopt);

    // Bypass is ignored.
    program.morph = 1.0f;
    set_patch_value(program.scene(SceneSlot::B).patch, P::Bypass, 1);
    EXPECT_EQ(matching_factory_preset(program), 19);

    // A difference far below 1e-6 of the normalised range still matches; a clear one does not.
    Patch& b = program.scene(SceneSlot::B).patch;
    // The next float above 78 is about 0.0000076 higher, roughly 4e-8 of the 0 to 200 range. The
    // 78.01 tried next is off by 5e-5 of it, well past the tolerance.
    b.values[index_of(P::Width)] = std::nextafter(78.0f, 100.0f);
    EXPECT_EQ(matching_factory_preset(program), 19);
    b.values[index_of(P::Width)] = 78.01f;
    EXPECT_EQ(matching_factory_preset(program), std::nullopt);
    b.values[index_of(P::Width)] = 78.0f;
    // Unlike Bypass, a changed Input is a real difference, even with Width back at the preset's
    // value.
    set_patch_value(b, P::Input, -0.5f);  // Input counts
    EXPECT_EQ(matching_factory_preset(program), std::nullopt);
}

TEST(MatchingFactoryPreset, EveryPresetRecognisesItself) {
    // No preset of the table equals an earlier one, so each must find itself.
    for (int index = 0; index < kFactoryPresetCount; ++index) {
        Program program = default_program();
        // The default Program has A selected at morph 0, so the preset placed in A is the
        // effective Patch. B holds preset 0 throughout and must not influence the result.
        program.scenes[0] = {factory_preset_patches()[index], static_cast<uint8_t>(index)};
        EXPECT_EQ(matching_factory_preset(program), index);
    }
}

TEST(ValidateProgram, RefusesBrokenPrograms) {
    // Each case breaks one field. The lambdas capture nothing, which is what lets them convert to
    // plain function pointers.
    struct Case {
        const char* what;
        void (*spoil)(Program&);
    };
    const std::vector<Case> cases = {
        {"NaN morph", [](Program& p) { p.morph = kNaN; }},
        {"negative morph", [](Program& p) { p.morph = -0.01f; }},
        {"morph above 1", [](Program& p) { p.morph = 1.01f; }},
        {"preset 72", [](Program& p) { p.scenes[1].preset = 72; }},
        {"invalid Patch in B", [](Program& p) { p.scenes[1].patch.values[index_of(P::Input)] = 24.001f; }},
        {"switch byte 2 in A", [](Program& p) { p.scenes[0].patch.switches[0] = 2; }},
    };
    for (const Case& c : cases) {
        // A fresh Program for each case keeps one fault from hiding whether the next is detected.
        Program program = default_history_program();
        c.spoil(program);
        EXPECT_FALSE(validate_program(program)) << c.what;
    }
    // The largest accepted values: morph 1 is included, and preset numbers run up to 71, one below
    // the refused 72.
    Program edge = default_history_program();
    edge.morph = 1.0f;
    edge.scenes[0].preset = 71;
    EXPECT_TRUE(validate_program(edge));
}

TEST(ScenesEqual, ComparesValuesSwitchesAndPresets) {
    const Program program = default_history_program();
    const std::span<const Scene> scenes(program.scenes);
    EXPECT_TRUE(scenes_equal(scenes, scenes));
    // Spans of different length are unequal, even though the one scene they share is the same.
    EXPECT_FALSE(scenes_equal(scenes, scenes.first(1)));

    Program other = program;
    // Only the preset number differs here; identical sound settings are not enough for equality.
    other.scenes[1].preset.reset();
    EXPECT_FALSE(scenes_equal(scenes, other.scenes));
    other = program;
    other.scenes[0].patch.switches[3] = 0;
    EXPECT_FALSE(scenes_equal(scenes, other.scenes));
    other = program;
    // Equality has to compare numbers rather than bytes or addresses, since here both sides are
    // the very same scenes.
    other.scenes[0].patch.values[0] = kNaN;  // a NaN equals nothing, not even itself
    EXPECT_FALSE(scenes_equal(other.scenes, other.scenes));

    Program with_nan_morph = program;
    with_nan_morph.morph = kNaN;
    EXPECT_FALSE(with_nan_morph == with_nan_morph);
}

TEST(StoreSceneKeepGlobals, KeepsTheEffectiveInputAndBypass) {
    struct Case {
        float input_a;  // with A selected and morph 0 the effective Input is A's
        float kept;
    };
    // A normal Input is kept, 30 is limited to the upper end of 24, and a NaN becomes 0. The
    // incoming scene's 12 matches none of these, so taking it over by mistake would show.
    for (const Case& c : std::vector<Case>{{-6, -6}, {30, 24}, {kNaN, 0}}) {
        Program program = default_history_program();
        // Written directly to the array so that 30 and NaN reach the function under test.
        program.scenes[0].patch.values[index_of(P::Input)] = c.input_a;
        program.scenes[0].patch.switches[index_of(P::Bypass) - kContinuousParamCount] = 1;
        Scene incoming{factory_preset_patches()[7], 7};
        set_patch_value(incoming.patch, P::Input, 12);
        store_scene_keep_globals(program, incoming);
        EXPECT_EQ(patch_value(program.scenes[0].patch, P::Input), c.kept) << c.input_a;
        EXPECT_EQ(patch_value(program.scenes[0].patch, P::Bypass), 1.0f);
        EXPECT_EQ(program.scenes[0].preset, 7);
        EXPECT_EQ(patch_value(program.scenes[0].patch, P::Width), 139);  // "Open Road"
    }

    // With B selected the morph moves to B's side.
    Program program = default_history_program();
    program.selected = SceneSlot::B;
    program.morph = 0.3f;
    store_scene_keep_globals(program, {factory_preset_patches()[7], 7});
    EXPECT_EQ(program.morph, 1.0f);
    EXPECT_EQ(program.scenes[1].preset, 7);
    EXPECT_EQ(program.scenes[0].preset, 0);
}

}  // namespace
}  // namespace veltrane
