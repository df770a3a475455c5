/*
 * Works out where an animated number stands at a given moment from a start time, two end points, a
 * length and a curve. animate replaces unusable inputs, passes them to update_transition and
 * requests another frame while the value moves. update_transition reads the state from context
 * memory, keeps, restarts or snaps the run, and evaluates it with transition_value. Repeating an
 * unchanged request frame after frame lets the run play out.
 */
#include "ui_kit/animation/transition.h"

#include <cmath>

#include "base/numbers.h"

namespace veltrane::ui_kit {
namespace {

// The last step below 1 in 32-bit float: a run this close to its end is over.
constexpr double kRunOver = 0.9999999701976776;

// With both ends equal, transition_value reports rest at once, whatever the time or duration.
TransitionState resting(double now, float target, float duration, Easing easing, bool scale_by_distance) {
    return {now, target, target, duration, easing, scale_by_distance};
}

}  // namespace

toolkit::WidgetId transition_id(toolkit::WidgetId source) { return source.child("lumbra-transition"); }

float ease(Easing easing, float t) {
    t = std::isfinite(t) ? clampf(t, 0.0f, 1.0f) : 0.0f;
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::EaseOutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Easing::Smoothstep:
            return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

TransitionValue transition_value(const TransitionState& s, double now) {
    float d = s.duration;
    // A change from 0 to 0.25 over 0.1 s takes 0.025 s; a distance of 1 or more takes the full
    // length.
    if (s.scale_by_distance) d = s.duration * std::min(std::fabs(s.to - s.from), 1.0f);
    if (s.from == s.to || d == 0.0f) return {s.to, false};
    double t = (now - s.start) / static_cast<double>(d);
    // A NaN fails the comparison and becomes 0, as does a time before the start.
    t = t >= 0.0 ? std::min(t, 1.0) : 0.0;
    if (t >= kRunOver) return {s.to, false};
    const float e = ease(s.easing, static_cast<float>(t));
    return {s.to * e + s.from * (1.0f - e), true};
}

TransitionValue update_transition(toolkit::Context& ctx, toolkit::WidgetId id, float target, double now, float duration,
                                  Easing easing, bool snap, bool scale_by_distance) {
    const TransitionState* stored = ctx.memory().find<TransitionState>(id);
    // Without stored state the run starts and ends at the target, so a value seen for the first
    // time does not move.
    const TransitionState old = stored ? *stored : resting(now, target, duration, easing, scale_by_distance);
    TransitionState next;
    if (duration == 0.0f || snap || old.start > now) {
        next = resting(now, target, duration, easing, scale_by_distance);
    } else if (stored != nullptr && old.to == target && old.duration == duration && old.easing == easing &&
               old.scale_by_distance == scale_by_distance) {
        return transition_value(old, now);  // unchanged: nothing to write back
    } else {
        // A run turned back at 0.4 goes on from 0.4 toward 0, without a jump.
        next = {now, transition_value(old, now).value, target, duration, easing, scale_by_distance};
    }
    ctx.memory().write(id, next);
    return transition_value(next, now);
}

TransitionValue animate(toolkit::Context& ctx, toolkit::WidgetId source, float target, float duration, Easing easing,
                        bool snap, bool scale_by_distance) {
    // NaN is unequal to itself, so a NaN target would restart the run on each call.
    if (!std::isfinite(target)) target = 0.0f;
    double now = ctx.input().time();
    if (!std::isfinite(now)) now = 0.0;
    if (!std::isfinite(duration) || duration < 0.0f) duration = 0.0f;
    const TransitionValue result =
        update_transition(ctx, transition_id(source), target, now, duration, easing, snap, scale_by_distance);
    if (result.moving) ctx.request_repaint();
    return result;
}

}  // namespace veltrane::ui_kit
