#include "ui_kit/dialogs/motion.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numbers.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/button/button.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

// The frame's time; 0 when not finite or negative.
double frame_time(toolkit::Context& ctx) {
    const double now = ctx.input().time();
    return std::isfinite(now) && now > 0.0 ? now : 0.0;
}

// One step of an exponential approach of the value remembered under `key` toward `target`: the step is the
// frame's time since the last call clamped to 0..`max_step` (0 when the clock went back), and within `snap`
// of the target the value lands on it. An id seen for the first time starts at its target. Asks for the
// next frame while the value is still away from the target.
float approach(toolkit::Context& ctx, toolkit::WidgetId key, float target, float rate, double max_step, float snap) {
    const double now = frame_time(ctx);
    toolkit::Memory& memory = ctx.memory();
    const SmoothState state = memory.read<SmoothState>(key).value_or(SmoothState{now, target});
    const float dt = static_cast<float>(std::clamp(now - state.last_time, 0.0, max_step));
    float value = state.value + (1.0f - std::exp(-rate * dt)) * (target - state.value);
    if (std::fabs(target - value) < snap) value = target;
    // Updated in place once stored, so an id in memory allocates nothing.
    if (SmoothState* stored = memory.find_mut<SmoothState>(key)) *stored = {now, value};
    else memory.write(key, SmoothState{now, value});
    if (std::fabs(target - value) >= snap) ctx.request_repaint();
    return value;
}

// The seconds since the copy recorded under the id; none before any copy.
std::optional<double> since_copy(toolkit::Context& ctx, toolkit::WidgetId id) {
    const std::optional<double> start = ctx.memory().read<double>(id.child("dk-copy-t0"));
    if (!start) return std::nullopt;
    return frame_time(ctx) - *start;
}

}  // namespace

float smooth_value(toolkit::Context& ctx, toolkit::WidgetId id, float target, float rate) {
    if (!std::isfinite(target)) target = 0.0f;
    if (theme_for_ctx(ctx).reduce_motion) return target;
    // fmax takes 1 for a rate that is not a number as well.
    return approach(ctx, id.child("dk-smooth"), target, std::fmax(rate, 1.0f), 0.1, 0.0015f);
}

float hover_amount(toolkit::Context& ctx, toolkit::WidgetId id, bool hovered) {
    const float target = hovered ? 1.0f : 0.0f;
    if (theme_for_ctx(ctx).reduce_motion) return target;
    return approach(ctx, id.child("dk-hover"), target, hovered ? 18.0f : 13.0f, 0.08, 0.004f);
}

void start_copy_feedback(toolkit::Context& ctx, toolkit::WidgetId id) {
    const double now = ctx.input().time();
    ctx.memory().write(id.child("dk-copy-t0"), std::isfinite(now) ? now : 0.0);
    ctx.request_repaint();
}

bool copy_feedback_active(toolkit::Context& ctx, toolkit::WidgetId id) {
    const std::optional<double> elapsed = since_copy(ctx, id);
    if (!elapsed || *elapsed < 0.0 || *elapsed >= kCopyFeedbackSeconds) return false;
    ctx.request_repaint();
    return true;
}

std::optional<float> copy_pulse(toolkit::Context& ctx, toolkit::WidgetId id) {
    if (theme_for_ctx(ctx).reduce_motion) return std::nullopt;
    const std::optional<double> elapsed = since_copy(ctx, id);
    if (!elapsed || *elapsed < 0.0 || *elapsed >= kCopyPulseSeconds) return std::nullopt;
    ctx.request_repaint();
    return static_cast<float>(*elapsed / kCopyPulseSeconds);
}

CopyRing copy_ring(const toolkit::Rect& button, float t) {
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 1.0f;
    const float w = 1.0f - (1.0f - t) * (1.0f - t);
    return {toolkit::expand_rect(button, 10.0f * w), saturating_cast<uint8_t>(std::round(140.0f * (1.0f - w)))};
}

bool copy_button(toolkit::Ui& region, toolkit::WidgetId id, const DialogTexts& texts, std::string_view label,
                 std::string_view text) {
    toolkit::Context& ctx = region.ctx();
    const bool copied = copy_feedback_active(ctx, id);
    ButtonSpec spec;
    spec.size = ControlSize::Small;
    spec.style = ControlStyle::Ghost;
    spec.label = std::string(copied ? texts[DialogText::Copied] : label);
    spec.leading_icon = copied ? IconId::Check : IconId::Copy;
    spec.selected = copied;
    const toolkit::Response response = show_button(region, spec);

    if (const std::optional<float> t = copy_pulse(ctx, id); t && region.is_visible()) {
        const CopyRing ring = copy_ring(response.rect, *t);
        const toolkit::Color32 success = unmultiplied_channels(theme_for_ui(region).success);
        const toolkit::Color32 colour = colour_from_mixed(success.r, success.g, success.b, ring.alpha);
        region.painter().add(toolkit::RectShape{ring.rect, toolkit::CornerRadius::same(8), toolkit::Color32::transparent(),
                                                {1.5f, colour}, toolkit::StrokeKind::Outside});
    }
    if (!response.clicked) return false;
    ctx.output().copied_text = std::string(text);
    start_copy_feedback(ctx, id);
    return true;
}

}  // namespace veltrane::ui_kit
