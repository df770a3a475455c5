/*
 * Connects the host's parameter ids to a Program. Ids below kBlendParameterId are ParamIds of the
 * Patch, while the blend id stands for the Program's morph. Reads of Patch values go through
 * effective_patch, so they depend on the whole Program, and writes go to set_program_value or
 * set_program_morph. Limits and scaling come from each parameter's ParamSpec.
 */
#include "plugin/automation/host_parameters.h"

#include <cmath>
#include <limits>

#include "base/check.h"
#include "base/numbers.h"
#include "plugin/text/host_text.h"

namespace veltrane::plugin {
namespace {

// In percent, whereas Program keeps morph from 0 to 1; the code below converts in both directions.
constexpr ParamSpec kBlendSpec{"A/B blend", ParamUnit::Percent, ParamSection::Global, 0.0f, 100.0f, 0.0f};

// Host values this close on the normalised scale count as the same, so a host echoing a value back writes
// nothing.
constexpr float kSameValueTolerance = 2e-7f;

// The blend has no ParamId, so callers branch on it before coming here.
ParamId patch_id(vst3::ParamID id) {
    VELTRANE_CHECK(id < kBlendParameterId);
    return static_cast<ParamId>(id);
}

// Unit 0 is the root; each stage section has the unit after its number.
vst3::UnitID unit_of(const ParamSpec& spec) {
    if (spec.section == ParamSection::Global) return vst3::kRootUnitId;
    return static_cast<vst3::UnitID>(spec.section) + 1;
}

}  // namespace

const ParamSpec& host_parameter_spec(vst3::ParamID id) {
    VELTRANE_CHECK(is_host_parameter(id));
    if (id == kBlendParameterId) return kBlendSpec;
    return param_spec(static_cast<ParamId>(id));
}

std::string_view parameter_unit_label(vst3::ParamID id) {
    switch (host_parameter_spec(id).unit) {
        case ParamUnit::Decibels: return "dB";
        case ParamUnit::Percent: return "%";
        case ParamUnit::Hertz: return "Hz";
        case ParamUnit::Milliseconds: return "ms";
        case ParamUnit::Ratio: return ":1";
        case ParamUnit::Switch: return "";
    }
    return "";
}

float normalized_parameter_value(vst3::ParamID id, const Program& program) {
    if (id == kBlendParameterId) return normalize_parameter(kBlendSpec, program.morph * 100.0f);
    const ParamId patch_parameter = patch_id(id);
    return normalize_parameter(param_spec(patch_parameter), patch_value(effective_patch(program), patch_parameter));
}

// For the blend id no Patch parameter is skipped, since the loop stops below it; its own change of
// morph does not count. Comparing with !(a == b) makes a NaN count as moved.
bool host_values_moved_beside(vst3::ParamID id, const Program& before, const Program& after) {
    if (id != kBlendParameterId && !(before.morph == after.morph)) return true;
    const Patch old_patch = effective_patch(before);
    const Patch new_patch = effective_patch(after);
    for (vst3::ParamID other = 0; other < kBlendParameterId; ++other) {
        if (other == id) continue;
        const ParamId patch_parameter = patch_id(other);
        if (!(patch_value(old_patch, patch_parameter) == patch_value(new_patch, patch_parameter))) return true;
    }
    return false;
}

// `value` is in the spec's own units, not on the 0 to 1 scale: 25 for the blend sets morph to
// 0.25.
void apply_normalized_parameter(vst3::ParamID id, Program& program, float value) {
    if (!std::isfinite(value)) return;
    const ParamSpec& spec = host_parameter_spec(id);
    const float clamped = clamp_parameter(spec, value);
    // Comparing after the clamp makes 150 a repeat when the blend already stands at 100. For a
    // Patch parameter the comparison is with the effective value.
    if (std::fabs(normalized_parameter_value(id, program) - normalize_parameter(spec, clamped)) < kSameValueTolerance)
        return;

    if (id != kBlendParameterId) {
        set_program_value(program, patch_id(id), clamped);
        return;
    }
    set_program_morph(program, clamped * 0.01f);
}

void set_program_morph(Program& program, float morph) {
    program.morph = clampf(morph, 0.0f, 1.0f);
    // Only the exact ends change the selected scene; in between, the last selection stays. A blend
    // of 100 reaches B because 100 * 0.01f rounds to exactly 1.0f.
    if (program.morph == 0.0f) program.selected = SceneSlot::A;
    if (program.morph == 1.0f) program.selected = SceneSlot::B;
}

vst3::tresult fill_parameter_info(vst3::ParamID id, vst3::ParameterInfo* info) {
    // Tested first because host_parameter_spec treats an unknown id as a failed check, not as an
    // error to return.
    if (!is_host_parameter(id) || info == nullptr) return vst3::kInvalidArgument;
    const ParamSpec& spec = host_parameter_spec(id);
    info->id = id;
    copy_to_string128(spec.name, info->title, std::size(info->title));
    copy_to_string128(spec.name, info->shortTitle, std::size(info->shortTitle));
    copy_to_string128(parameter_unit_label(id), info->units, std::size(info->units));
    // One step tells the host this is a two-state switch, zero that it is continuous.
    info->stepCount = spec.is_switch() ? 1 : 0;
    // The host's default is the value in a new instance's Program, whose scene A has the limiter off.
    info->defaultNormalizedValue = normalized_parameter_value(id, default_program());
    info->unitId = unit_of(spec);
    info->flags = vst3::kCanAutomate;
    if (id == index_of(ParamId::Bypass)) info->flags |= vst3::kIsBypass;
    return vst3::kResultOk;
}

// Converting a double beyond float's range is undefined behaviour, so it is limited first: 1e300
// and infinity both become the largest float. That result is finite, so apply_normalized_parameter
// would clamp it to the parameter's limit, whereas it ignores a NaN.
float narrow_host_value(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(value < -kLargest ? -kLargest : value > kLargest ? kLargest : value);
}

}  // namespace veltrane::plugin
