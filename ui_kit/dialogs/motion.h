#pragma once
// Frame-driven motion the kit's dialogs call every frame: a value gliding toward its target, a hover
// fade, and the feedback of a copy (the "Copied" window and its pulse ring), with the kit's copy button.
// Each keeps a few numbers under the caller's id in the toolkit's temporary memory, reads the frame's
// time from the input and asks for the next frame only while something moves. UI thread.

#include <optional>
#include <string_view>

#include "toolkit/ui/ui.h"

namespace veltrane::ui_kit {

struct DialogTexts;

// The remembered frame time and value of a smoothed value or a hover fade.
struct SmoothState {
    double last_time = 0.0;
    float value = 0.0f;
};

// How long a copy shows "Copied", and how long its pulse ring lasts (seconds).
inline constexpr double kCopyFeedbackSeconds = 1.8;
inline constexpr double kCopyPulseSeconds = 0.46;

// The value moved from its remembered one toward `target` (0 when not finite) by 1 − e^(−rate·dt), dt the
// frame step clamped to 0..0.1 s and a rate below 1 taken as 1; within 0.0015 it snaps to the target. An
// id seen for the first time, and every call under reduced motion, returns the target.
float smooth_value(toolkit::Context& ctx, toolkit::WidgetId id, float target, float rate);

// 0 (not hovered) to 1 (hovered): fading in at rate 18, out at 13, the step clamped to 0.08 s, snapping
// within 0.004. Under reduced motion exactly 0 or 1, and nothing is stored.
float hover_amount(toolkit::Context& ctx, toolkit::WidgetId id, bool hovered);

// Records a copy under the id now.
void start_copy_feedback(toolkit::Context& ctx, toolkit::WidgetId id);
// Whether the last copy under the id is less than 1.8 s old (false when the clock went back).
bool copy_feedback_active(toolkit::Context& ctx, toolkit::WidgetId id);
// The progress 0..1 of the 0.46 s pulse after a copy; none once over, before the copy or under reduced
// motion.
std::optional<float> copy_pulse(toolkit::Context& ctx, toolkit::WidgetId id);

// The pulse ring's rectangle and alpha at pulse progress t: the button grown by 10·w on every side and
// alpha round(140·(1 − w)), w = 1 − (1 − t)².
struct CopyRing {
    toolkit::Rect rect;
    uint8_t alpha = 0;
};
CopyRing copy_ring(const toolkit::Rect& button, float t);

// A small quiet button with the copy icon and `label`; a click (or Enter or Space on it) puts `text` into
// the clipboard and shows "Copied" with a check, selected, for 1.8 s, under a success-coloured ring.
// True in the frame the text was copied.
bool copy_button(toolkit::Ui& region, toolkit::WidgetId id, const DialogTexts& texts, std::string_view label,
                 std::string_view text);

}  // namespace veltrane::ui_kit
