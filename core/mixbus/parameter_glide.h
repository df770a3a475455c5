#pragma once
// The chain's parameter glide: every one of the 39 values moves toward its target in steps taken every 8
// frames with a 9 ms time constant, and the last step of a full glide (about 90 ms) lands on the target
// exactly. Switches glide too (0.0 to 1.0), so a stage switched on or off fades in or out.

#include <cstdint>

#include "core/mixbus/patch.h"
#include "core/mixbus/stage_support.h"

namespace veltrane {

inline constexpr uint32_t kGlideStepFrames = 8;

struct ParameterGlide {
    GlidedValues current{};
    Patch target;
    float coefficient = 0.0f;  // per step: 1 − exp(−1000/((rate/8)·9))
    uint32_t steps_left = 0;
    uint32_t full_steps = 0;   // ceil(0.09·rate/8)
};

// A glide for the rate (Hz, clamped into [8000, 384000]) resting at the patch.
ParameterGlide new_parameter_glide(uint32_t rate, const Patch& patch);

// Puts the current values and the target at the patch, with no steps left.
void rest_glide_at(ParameterGlide& glide, const Patch& patch);

// Heads for a new target with the full step count, from wherever the values are now.
void start_glide(ParameterGlide& glide, const Patch& target);

// One step; the caller takes one only while steps are left.
void step_glide(ParameterGlide& glide);

}  // namespace veltrane
