#pragma once
// The linear value range of the kit's number slider and of the application's dials, and its operations.
// Positions run 0 … 1 over the range; values are 32-bit floats.

#include <optional>

namespace veltrane::ui_kit {

struct ValueScale {
    double minimum = 0.0;
    double maximum = 1.0;
    double span = 1.0;  // maximum − minimum
    float minimum_f32 = 0.0f;
    float maximum_f32 = 1.0f;

    // minimum ≤ maximum, both and the span finite.
    bool valid() const;
};

ValueScale make_value_scale(double minimum, double maximum);

// The value clamped into the range: ±∞ give the ends, a NaN gives 0 clamped into the range.
double clamp_to_range(const ValueScale& scale, float value);

// (clamp_to_range(value) − minimum) / span clamped to [0, 1]; 0 when the span is 0.
float value_to_position(const ValueScale& scale, float value);

// None for a position that is not finite; the ends at or beyond 0 and 1; otherwise minimum + position ×
// span in 32 bits clamped into the range (none when that is not finite).
std::optional<float> position_to_value(const ValueScale& scale, double position);

// The value moved by `step` spans: none for a step of 0 or not finite or a span of 0; results at or beyond
// an end give exactly that end, others are rounded to 32 bits and clamped (none when not finite).
std::optional<float> step_value(const ValueScale& scale, float value, double step);

}  // namespace veltrane::ui_kit
