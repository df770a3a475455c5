/*
 * Edits a Program in place and compares it with the factory presets. An ordinary parameter write
 * first turns an intermediate morph into the selected scene, so the edit starts from the blend
 * that was playing, while the global parameters are written to both scenes and leave the morph
 * alone. set_parameter builds on that write and decides its follow-up changes from the effective
 * Patch taken before the edit.
 */
#include "engine/api/program.h"

#include <cmath>

#include "base/check.h"
#include "core/mixbus/factory_presets.h"

namespace veltrane {
namespace {

constexpr float kCompressionMixOnFirstUse = 75.0f;
constexpr float kSaturationMixOnFirstUse = 50.0f;
constexpr float kPresetMatchTolerance = 1e-6f;

int slot_index(SceneSlot slot) {
    // The value becomes an array index, and a SceneSlot cast from another number would reach
    // outside the two scenes.
    VELTRANE_CHECK(slot == SceneSlot::A || slot == SceneSlot::B);
    return static_cast<int>(slot);
}

float morph_of_side(SceneSlot slot) { return slot == SceneSlot::A ? 0.0f : 1.0f; }

Scene factory_scene(int index) {
    return {factory_preset_patches()[index], static_cast<uint8_t>(index)};
}

bool is_global(ParamId id) { return id == ParamId::Input || id == ParamId::Bypass; }

// Compressor settings that do nothing audible while the compressor is fully dry.
bool needs_compression_mix(ParamId id) {
    // Relies on the compressor ids being contiguous in ParamId: an id inserted between these two
    // would also wet a dry compressor.
    return index_of(id) >= index_of(ParamId::Threshold) && index_of(id) <= index_of(ParamId::SidechainLowCut);
}

bool needs_saturation_mix(ParamId id) { return id == ParamId::Drive || id == ParamId::Asymmetry; }

// Gives a fully dry stage its default wet mix in the selected scene, so the edit is heard.
void wet_dry_stage(Program& program, const Patch& before, ParamId mix, float wet) {
    // Tests the blend from before the edit, so a selected scene that is dry itself gets no default
    // mix while the blend was partly wet.
    if (patch_value(before, mix) != 0.0f) return;
    bake_morph(program);
    set_patch_value(program.selected_scene().patch, mix, wet);
}

bool values_match(const Patch& a, const Patch& b, ParamId id) {
    if (patch_value(a, id) == patch_value(b, id)) return true;
    return std::fabs(patch_value_normalized(a, id) - patch_value_normalized(b, id)) <= kPresetMatchTolerance;
}

}  // namespace

Scene& Program::scene(SceneSlot slot) { return scenes[slot_index(slot)]; }
const Scene& Program::scene(SceneSlot slot) const { return scenes[slot_index(slot)]; }

Patch effective_patch(const Program& program) {
    return blend_patches(program.scenes[0].patch, program.scenes[1].patch, program.morph);
}

Program default_program() {
    Patch a = default_patch();
    set_patch_value(a, ParamId::LimiterEnabled, 0.0f);
    return {{Scene{a, std::nullopt}, factory_scene(0)}, SceneSlot::A, 0.0f};
}

Program default_history_program() { return {{factory_scene(0), factory_scene(19)}, SceneSlot::A, 0.0f}; }

void bake_morph(Program& program) {
    // Written as a negated range so that a NaN morph also returns here.
    if (!(program.morph > 0.0f && program.morph < 1.0f)) return;
    // The blend must be taken before the morph moves. With Threshold at -21 in A and -27 in B, B
    // selected and the morph at 0.4, B receives -23.4 and the morph then becomes 1.
    program.selected_scene() = {effective_patch(program), std::nullopt};
    program.morph = morph_of_side(program.selected);
}

void set_program_value(Program& program, ParamId id, float value) {
    if (is_global(id)) {
        for (Scene& scene : program.scenes) set_patch_value(scene.patch, id, value);
        return;
    }
    bake_morph(program);
    set_patch_value(program.selected_scene().patch, id, value);
}

void copy_selected_scene(Program& program) {
    bake_morph(program);
    const SceneSlot other = program.selected == SceneSlot::A ? SceneSlot::B : SceneSlot::A;
    program.scene(other) = program.selected_scene();
}

void set_parameter(Program& program, ParamId id, float value) {
    const Patch before = effective_patch(program);
    // Compares the clamped value: -60 for a Threshold already at its limit of -48 returns here,
    // before it could bake the morph.
    if (clamp_parameter(param_spec(id), value) == patch_value(before, id)) return;
    set_program_value(program, id, value);

    const std::optional<ParamSection> section = section_of(id);
    if (!section) return;
    // Turning a dial of a disabled stage switches the stage on.
    const ParamId enable = section_enable_id(*section);
    if (id != enable && patch_value(before, enable) == 0.0f) set_program_value(program, enable, 1.0f);

    // A Threshold edit at mix 0 raises the mix to 75, while a mix of 10 stays at 10.
    if (needs_compression_mix(id)) wet_dry_stage(program, before, ParamId::CompressionMix, kCompressionMixOnFirstUse);
    if (needs_saturation_mix(id)) wet_dry_stage(program, before, ParamId::SaturationMix, kSaturationMixOnFirstUse);
}

void store_scene_keep_globals(Program& program, Scene incoming) {
    const Patch current = effective_patch(program);
    // Clamping the incoming Input to its range also turns a non-finite Input into 0, its default.
    set_patch_value(incoming.patch, ParamId::Input, patch_value(current, ParamId::Input));
    set_patch_value(incoming.patch, ParamId::Bypass, patch_value(current, ParamId::Bypass));
    // A blend in progress is dropped, not baked, so the other scene stays as it is and the
    // incoming preset index survives.
    program.selected_scene() = incoming;
    program.morph = morph_of_side(program.selected);
}

bool validate_program(const Program& program) {
    for (const Scene& scene : program.scenes) {
        if (!validate_patch(scene.patch)) return false;
        if (scene.preset && *scene.preset >= kFactoryPresetCount) return false;
    }
    // Both comparisons are false for a NaN morph, which is therefore refused.
    return program.morph >= 0.0f && program.morph <= 1.0f;
}

bool patch_matches_factory_preset(const Patch& patch, uint8_t index) {
    if (index >= kFactoryPresetCount) return false;
    const Patch& preset = factory_preset_patches()[index];
    // The enum order decides what is compared: an id placed after Bypass would be ignored as well.
    for (int i = 0; i < index_of(ParamId::Bypass); ++i)
        if (!values_match(patch, preset, static_cast<ParamId>(i))) return false;
    return true;
}

std::optional<uint8_t> matching_factory_preset(const Program& program) {
    // Values alone decide, so a match can be found even when the scenes carry no preset index; the
    // lowest matching index wins.
    const Patch effective = effective_patch(program);
    for (int index = 0; index < kFactoryPresetCount; ++index)
        if (patch_matches_factory_preset(effective, static_cast<uint8_t>(index))) return static_cast<uint8_t>(index);
    return std::nullopt;
}

bool scenes_equal(std::span<const Scene> a, std::span<const Scene> b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

}  // namespace veltrane
