/*
 * Guards the numbers that stages compute with: glided values are checked against their parameter's
 * spec, and amounts and time constants become plain factors.
 */
#include "core/mixbus/stage_support.h"

#include "base/numbers.h"

namespace veltrane {

float stage_value(const GlidedValues& values, ParamId id) {
    const ParamSpec& param = param_spec(id);
    const float x = values[static_cast<size_t>(index_of(id))];
    if (!std::isfinite(x)) return param.default_value;
    if (param.is_switch()) return clampf(x, 0.0f, 1.0f);
    return clampf(x, param.min, param.max);
}

float stage_amount(const GlidedValues& values, ParamId enable) {
    // Amount 150 with the switch halfway through its fade gives 1.5 · 0.5 = 0.75.
    return stage_value(values, ParamId::Amount) / 100.0f * stage_value(values, enable);
}

float sanitize_amount(float t) {
    if (!std::isfinite(t)) return 1.0f;
    return clampf(t, 0.0f, 1.5f);
}

float one_pole_coefficient(float time_ms, float rate) {
    // At 10 ms and 48000 Hz the result is about 0.00208; double keeps digits that 1 − exp would
    // lose in float.
    return static_cast<float>(1.0 - std::exp(-1000.0 / (static_cast<double>(time_ms) * static_cast<double>(rate))));
}

}  // namespace veltrane
