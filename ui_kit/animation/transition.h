#pragma once
// The kit's one transition function. Each frame a widget says where a value should be and gets back
// where it is now; the state of the run lives in context memory under the caller's id combined with
// "lumbra-transition". Runs restart smoothly from the present value when the target changes, ask for an
// immediate repaint while they move, and snap when motion is off.

#include <cstdint>

#include "toolkit/context.h"

namespace veltrane::ui_kit {

enum class Easing : uint8_t {
    Linear = 0,        // t
    EaseOutCubic = 1,  // 1 − (1 − t)³
    Smoothstep = 2,    // t² × (3 − 2t)
};

struct TransitionState {
    double start = 0.0;     // frame time (seconds) the run began
    float from = 0.0f;      // value at the start of the run
    float to = 0.0f;        // target of the run
    float duration = 0.0f;  // nominal length in seconds; 0 = no animation
    Easing easing = Easing::Linear;
    bool scale_by_distance = false;  // runs over distances below 1 take that share of the duration
};

struct TransitionValue {
    float value = 0.0f;
    bool moving = false;
};

// The kit's standard transitions.
inline constexpr float kHoverDuration = 0.10f;      // hover tints
inline constexpr float kFocusDuration = 0.14f;      // focus rings of text fields
inline constexpr float kKnobDuration = 0.16f;       // toggle knob, sliding selection
inline constexpr float kDisclosureDuration = 0.20f; // disclosure (Smoothstep)
inline constexpr float kProgressDuration = 0.20f;   // progress fill (not scaled by distance)

// The curve at t, t clamped to [0, 1] (not finite: 0).
float ease(Easing easing, float t);

// The state evaluated at `now`.
TransitionValue transition_value(const TransitionState& state, double now);

// The read-modify-write step on the stored state of `id` (the transition's own id).
TransitionValue update_transition(toolkit::Context& ctx, toolkit::WidgetId id, float target, double now, float duration,
                                  Easing easing, bool snap, bool scale_by_distance);

// Moves the value of `source` (the caller's widget id) toward `target` over `duration` seconds. Pass the
// theme's `reduce_motion` as `snap`. A non-finite target, time or duration counts as 0.
TransitionValue animate(toolkit::Context& ctx, toolkit::WidgetId source, float target, float duration, Easing easing,
                        bool snap, bool scale_by_distance);

// The id a transition of `source` is stored under.
toolkit::WidgetId transition_id(toolkit::WidgetId source);

}  // namespace veltrane::ui_kit
