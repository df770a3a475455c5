#pragma once
// Keyboard focus for an interactive waveform lane: a click or drag focuses it, a focus outline shows it,
// and the arrow keys, Home and End step a position the caller owns. Keeps no state.

#include <cstdint>
#include <optional>

namespace veltrane::toolkit {
class Ui;
struct Response;
}  // namespace veltrane::toolkit

namespace veltrane::studio_kit {

// Step of one arrow press: 10 plain, 1,000 with Shift, 1 with Alt alone. Presses with Ctrl or Command, or
// with Alt and Shift together, are left alone; so are Home and End with Alt or Shift.
inline constexpr uint64_t kLaneStep = 10;
inline constexpr uint64_t kLaneShiftStep = 1000;
inline constexpr uint64_t kLaneAltStep = 1;

// For an enabled response that senses clicks or drags. While the lane holds keyboard focus: outlines its
// rect (radius 9, 1 point, the theme's accent-strong), keeps the left and right arrows from moving focus,
// and applies and consumes this frame's presses in order: Left steps down to 0 at least, Right up to
// `total` at most, Home gives 0, End `total`. The new position when a press applied, else none.
std::optional<uint64_t> waveform_lane_focus(const toolkit::Response& response, toolkit::Ui& region, uint64_t position,
                                            uint64_t total);

}  // namespace veltrane::studio_kit
