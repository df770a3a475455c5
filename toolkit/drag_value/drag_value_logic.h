#pragma once
// The numbers behind the numeric drag widget: how pointer motion becomes a value, how a user's value is
// kept inside the range, and how many decimals a drag needs.

#include <optional>

#include "toolkit/geometry.h"

namespace veltrane::toolkit {

// Holding Shift drags this much slower.
inline constexpr double kFineDragFactor = 0.1;

struct DragRange {
    double min = 0.0;
    double max = 1.0;
};

// The change a pointer motion makes: right and up increase the value, by `speed` per point.
double drag_change(Vec2 pointer_delta, double speed, bool fine);

// A value the user chose, as the slot will hold it: clamped into the range when there is one (a range
// in the wrong order, or a value that is not a number, gives its first bound); none when the result is
// not a finite 32-bit float.
std::optional<float> user_value(double value, const std::optional<DragRange>& range);

// The decimals a drag at this speed needs to show each step (0 to 15).
int decimals_for_speed(double speed);

// The value rounded to at most `decimals` decimals, exactly as its decimal text reads.
double round_to_decimals(double value, int decimals);

}  // namespace veltrane::toolkit
