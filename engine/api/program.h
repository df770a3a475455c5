#pragma once
// What the user edits: a Program of two scenes A and B, the selected scene and the morph (blend) between
// them. The chain always plays the effective Patch, the blend of both scenes at the morph. All
// operations are plain value edits for the user-interface thread.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/mixbus/patch.h"

namespace veltrane {

enum class SceneSlot : uint8_t { A = 0, B = 1 };

struct Scene {
    Patch patch;
    // The factory preset (0..71) the scene was loaded from. Kept through later edits of its values;
    // cleared only when a morph is baked into the scene.
    std::optional<uint8_t> preset;

    // Values compare by IEEE (a NaN never equal), switch bytes and presets exactly.
    friend bool operator==(const Scene&, const Scene&) = default;
};

struct Program {
    std::array<Scene, 2> scenes;  // index 0 = A, 1 = B
    SceneSlot selected = SceneSlot::A;
    float morph = 0.0f;  // 0 = scene A only, 1 = scene B only

    Scene& scene(SceneSlot slot);
    const Scene& scene(SceneSlot slot) const;
    Scene& selected_scene() { return scene(selected); }
    const Scene& selected_scene() const { return scene(selected); }

    // The morphs by IEEE comparison (a NaN never equal), both scenes and the selection.
    friend bool operator==(const Program&, const Program&) = default;
};

// The blend of scene A and scene B at the morph.
Patch effective_patch(const Program& program);

// A: the default Patch with the limiter off; B: factory preset 0. The start state of the acceptance run
// and the target of a program reset.
Program default_program();
// A: factory preset 0; B: factory preset 19. The Program of a new edit history.
Program default_history_program();

// Only for 0 < morph < 1: the selected scene becomes the effective Patch (its preset index is cleared)
// and the morph moves to the selected side.
void bake_morph(Program& program);
// Input and Bypass go to both scenes; any other id bakes the morph and goes to the selected scene.
void set_program_value(Program& program, ParamId id, float value);
// Bakes the morph, then copies the selected scene (patch and preset) over the other one.
void copy_selected_scene(Program& program);
// The user's edit of one parameter: nothing when the effective Patch already has the value; otherwise
// the value is set, a disabled stage is switched on, and a dry stage gets its default wet mix.
void set_parameter(Program& program, ParamId id, float value);
// Stores a whole incoming scene as the selected one, keeping the Program's current Input and Bypass, and
// moves the morph to the selected side. Every load of a whole Patch goes through here.
void store_scene_keep_globals(Program& program, Scene incoming);

// Both Patches valid, preset indices at most 71, 0 <= morph <= 1.
bool validate_program(const Program& program);
// Whether the Patch equals factory preset `index` on ids 0..37 (Bypass ignored); values match when IEEE-equal
// or within 1e-6 of each other on the normalised scale. False for an index of 72 or more.
bool patch_matches_factory_preset(const Patch& patch, uint8_t index);
// The first factory preset the effective Patch matches.
std::optional<uint8_t> matching_factory_preset(const Program& program);
// Lists of different lengths are never equal.
bool scenes_equal(std::span<const Scene> a, std::span<const Scene> b);

}  // namespace veltrane
