#include "core/mixbus/parameter_glide.h"

#include <cmath>

namespace veltrane {

ParameterGlide new_parameter_glide(uint32_t rate, const Patch& patch) {
    const double r = curve_rate(rate);
    ParameterGlide glide;
    glide.coefficient = static_cast<float>(1.0 - std::exp(-1000.0 / (r / kGlideStepFrames * 9.0)));
    // 0.09·rate/8 written as rate·9/800, which is exact for every rate that gives a whole number of steps.
    glide.full_steps = static_cast<uint32_t>(std::ceil(r * 9.0 / 800.0));
    rest_glide_at(glide, patch);
    return glide;
}

void rest_glide_at(ParameterGlide& glide, const Patch& patch) {
    glide.current = patch_values_by_id(patch);
    glide.target = patch;
    glide.steps_left = 0;
}

void start_glide(ParameterGlide& glide, const Patch& target) {
    glide.target = target;
    glide.steps_left = glide.full_steps;
}

void step_glide(ParameterGlide& glide) {
    const uint32_t s = glide.steps_left;
    if (s > 0) glide.steps_left = s - 1;
    const GlidedValues target = patch_values_by_id(glide.target);
    if (s < 2) {
        // The last step lands exactly: current + (target − current) can round away from the target.
        glide.current = target;
        return;
    }
    for (int i = 0; i < kParamCount; ++i) glide.current[i] += glide.coefficient * (target[i] - glide.current[i]);
}

}  // namespace veltrane
