/*
 * Derives a looping phase from the frame time and one stored start time, so uneven frames add no
 * drift; each active call stores the start again and requests the next frame.
 */
#include "ui_kit/animation/cycle.h"

#include <chrono>
#include <cmath>

namespace veltrane::ui_kit {
namespace {

struct CycleStart {
    double time = 0.0;  // frame time the cycle began
};

}  // namespace

toolkit::WidgetId cycle_id(toolkit::WidgetId source) { return source.child("lumbra-cycle"); }

float cycle_phase(toolkit::Context& ctx, toolkit::WidgetId source, float period, bool stopped, bool active) {
    const toolkit::WidgetId id = cycle_id(source);
    if (!active || stopped || !std::isfinite(period) || !(period > 0.0f)) {
        ctx.memory().remove<CycleStart>(id);
        return 0.0f;
    }
    const double now = ctx.input().time();
    // An unusable clock gives phase 0 but leaves the stored start alone.
    if (!std::isfinite(now)) return 0.0f;
    const CycleStart* stored = ctx.memory().find<CycleStart>(id);
    // A stored start later than now means the clock went back, so the cycle begins again at now.
    const double start = stored && stored->time <= now ? stored->time : now;
    ctx.memory().write(id, CycleStart{start});
    ctx.request_repaint_after(std::chrono::milliseconds(16));
    double phase = std::fmod(now - start, static_cast<double>(period));
    if (phase < 0.0) phase += period;
    const float result = static_cast<float>(phase / period);
    return result < 1.0f ? result : 0.0f;  // a phase a hair below 1 may round up to 1 in 32 bits
}

}  // namespace veltrane::ui_kit
