#pragma once
// The 40 parameters a host sees: the Patch's 39, with the same ids in the same order, then the A/B blend
// (id 39), the Program's morph shown as 0 to 100 %. A host value is always the value in the effective Patch,
// the two scenes blended by the morph. Everything here but fill_parameter_info also runs on the audio thread
// for automation: no allocation, no lock, no system call.

#include <string_view>

#include "core/mixbus/patch.h"
#include "engine/api/program.h"
#include "plugin/vst3/facts.h"

namespace veltrane::plugin {

inline constexpr vst3::ParamID kHostParameterCount = kParamCount + 1;
inline constexpr vst3::ParamID kBlendParameterId = kParamCount;

constexpr bool is_host_parameter(vst3::ParamID id) { return id < kHostParameterCount; }

// The description of a valid id: the Patch's own for 0 to 38, the blend row for 39.
const ParamSpec& host_parameter_spec(vst3::ParamID id);

// "dB", "%", "Hz", "ms", ":1", or empty for a switch.
std::string_view parameter_unit_label(vst3::ParamID id);

// The host's 0..1 value of a valid id in `program`.
float normalized_parameter_value(vst3::ParamID id, const Program& program);

// Writes the plain `value` of a valid id into `program`: clamped; nothing happens when it is not finite or
// already within 2e-7 of the current value on the normalised scale. Input and Bypass go to both scenes, any
// other Patch id to the selected scene after baking a part-way morph; the blend sets the morph, and a morph
// of exactly 0 or 1 also selects that scene.
void apply_normalized_parameter(vst3::ParamID id, Program& program, float value);

// Whether a change of `id` from `before` to `after` moved another value the host sees: the blend, or the
// effective value of any Patch id. Writing the blend moves every value in which the scenes differ; writing a
// Patch id while the morph lies between the scenes bakes the blend and moves the morph to one side. The host
// is not told of such values by its own write, so it must read them again.
bool host_values_moved_beside(vst3::ParamID id, const Program& before, const Program& after);

// Sets the morph, clamped into [0, 1]; exactly 0 selects scene A and exactly 1 scene B, anything between keeps
// the selection.
void set_program_morph(Program& program, float morph);

// kInvalidArgument for an invalid id or a null `info`.
vst3::tresult fill_parameter_info(vst3::ParamID id, vst3::ParameterInfo* info);

// A host's f64 value as f32, finite values saturating at the f32 range rather than overflowing.
float narrow_host_value(double value);

}  // namespace veltrane::plugin
