/*
 * Computes the time-based motion of sheets: the entrance, the shake and a looping phase for
 * indeterminate progress. Start times live in the context's memory, and each frame derives its
 * values from the elapsed input time, so no animation is stepped. While a motion runs, its
 * function requests the next repaint. Reduced motion skips the entrance and the shake and holds
 * the phase at one half.
 */
#include "ui_kit/dialogs/surface/sheet_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

// When the entrance began and the last frame the sheet was shown in.
struct SheetEntranceRecord {
    double start = 0.0;
    uint64_t frame = 0;
};

// Outlasts the longest progress, 0.23, so frames are still drawn after the card has come to rest.
constexpr double kEntranceRepaintUntil = 0.348;
constexpr double kShakeDuration = 0.32;

double input_now(toolkit::Context& ctx) {
    const double now = ctx.input().time();
    // A non-finite or negative clock reads as 0, which keeps NaN out of the stored start times.
    return std::isfinite(now) && now > 0.0 ? now : 0.0;
}

float sheet_ease_out(float f, float duration) {
    const float t = std::clamp(f / duration, 0.0f, 1.0f);
    // Cubic ease-out: halfway through the duration the result is already 1 − 0.125 = 0.875.
    return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
}

// A critically damped spring normalised to reach 1 at g = 1 (0.9952988 = 1 − 8.5·e^−7.5).
float spring(float g) {
    if (g <= 0.0f) return 0.0f;
    if (g >= 1.0f) return 1.0f;
    return std::clamp((1.0f - std::exp(-7.5f * g) * (1.0f + 7.5f * g)) / 0.9952988f, 0.0f, 1.0f);
}

}  // namespace

SheetEntrance sheet_entrance_at(double elapsed) {
    const float f = static_cast<float>(std::isnan(elapsed) ? 0.0 : std::max(elapsed, 0.0));
    SheetEntrance entrance;
    entrance.elapsed = f;
    entrance.shadow_progress = spring(std::clamp(f / 0.23f, 0.0f, 1.0f));
    entrance.scrim_progress = sheet_ease_out(f, 0.17f);
    entrance.content_progress = sheet_ease_out(f, 0.13f);
    // Starts 12 points off and reaches 0 together with the shadow's spring.
    entrance.slide_offset = (1.0f - entrance.shadow_progress) * 12.0f;
    entrance.settled = false;
    return entrance;
}

SheetEntrance sheet_entrance(toolkit::Context& ctx, toolkit::WidgetId sheet_id, bool immediate) {
    if (immediate || theme_for_ctx(ctx).reduce_motion) return {};
    const double now = input_now(ctx);
    const uint64_t frame = ctx.frame_number();
    const toolkit::WidgetId key = sheet_id.child("dk-entrance");
    const std::optional<SheetEntranceRecord> last = ctx.memory().read<SheetEntranceRecord>(key);
    // A sheet that missed the previous frame enters again.
    const bool continues = last && (last->frame == UINT64_MAX ? UINT64_MAX : last->frame + 1) >= frame;
    // If the last record is from frame 41, frame 42 continues, as does a second pass of frame 41;
    // frame 43 starts afresh.
    const double start = continues ? last->start : now;
    ctx.memory().write(key, SheetEntranceRecord{start, frame});
    const double elapsed = std::max(now - start, 0.0);
    if (elapsed < kEntranceRepaintUntil) ctx.request_repaint();
    return sheet_entrance_at(elapsed);
}

void start_shake(toolkit::Context& ctx, toolkit::WidgetId shake_key) {
    // Overwrites any earlier start, so a shake already running begins again.
    ctx.memory().write(shake_key.child("dk-shake"), input_now(ctx));
    ctx.request_repaint();
}

float shake_offset(toolkit::Context& ctx, toolkit::WidgetId shake_key) {
    if (theme_for_ctx(ctx).reduce_motion) return 0.0f;
    const std::optional<double> start = ctx.memory().read<double>(shake_key.child("dk-shake"));
    if (!start) return 0.0f;
    const double e = std::max(input_now(ctx) - *start, 0.0);
    if (e >= kShakeDuration) return 0.0f;
    ctx.request_repaint();
    const float t = static_cast<float>(e);
    // A decaying sine with 4.5 swings per unit of time: the offset is about 4.7 at t = 0.056, and
    // by the cutoff at 0.32 the envelope is below 0.5, so stopping there makes no visible jump.
    return std::sin(2.0f * std::numbers::pi_v<float> * 4.5f * t) * std::exp(-8.5f * t) * 7.5f;
}

float indeterminate_phase(toolkit::Context& ctx, float period) {
    if (theme_for_ctx(ctx).reduce_motion) return 0.5f;
    ctx.request_repaint();
    // A NaN period counts as the shortest one.
    const double p = std::max(std::isnan(period) ? 0.0 : static_cast<double>(period), 0.25);
    // Stays in 0 up to but excluding 1 before rounding: time 5 with period 2 gives 1 / 2 = 0.5.
    return static_cast<float>(std::fmod(input_now(ctx), p) / p);
}

uint8_t latch_decision(toolkit::Context& ctx, toolkit::WidgetId key, uint8_t none, uint8_t decision) {
    return latch_decision_value<uint8_t>(ctx, key, none, decision);
}

}  // namespace veltrane::ui_kit
