/*
 * Turns key presses into steps measured in spans of a value scale, and those steps into values.
 * keyboard_step_value takes its step from keyboard_step_request and either jumps to an end of the
 * scale or hands the step to step_value. press_started_right_of stands apart and only reads the
 * pointer.
 */
#include "ui_kit/number_entry/key_step.h"

#include <array>
#include <utility>

namespace veltrane::ui_kit {

std::optional<double> keyboard_step_request(toolkit::Context& ctx) {
    toolkit::InputState& input = ctx.input();
    const toolkit::Modifiers held = input.modifiers();
    // Leaves before consume_key runs, so a combination such as Ctrl+Home stays in the input.
    if (held.alt || held.ctrl || held.mac_cmd || held.command) return std::nullopt;
    const double s = held.shift ? 0.002 : 0.01;
    using toolkit::Key;
    const std::array<std::pair<Key, double>, 8> keys = {{
        {Key::ArrowUp, s},
        {Key::ArrowRight, s},
        {Key::ArrowDown, -s},
        {Key::ArrowLeft, -s},
        {Key::PageUp, 0.05},
        {Key::PageDown, -0.05},
        {Key::Home, kHomeStep},
        {Key::End, kEndStep},
    }};
    // List order decides between keys pressed together: Up beats Home, whose press is then left
    // unconsumed.
    for (const auto& [key, step] : keys) {
        if (input.consume_key(held, key) > 0) return step;
    }
    return std::nullopt;
}

std::optional<float> keyboard_step_value(toolkit::Context& ctx, const ValueScale& scale, float from) {
    // A step this large means "go to the end".
    constexpr double kEndStepThreshold = 5.0;
    const std::optional<double> step = keyboard_step_request(ctx);
    if (!step) return std::nullopt;
    // Home's -10 lies below -5 and lands here; Page Down's -0.05 goes on to step_value.
    if (*step <= -kEndStepThreshold) return scale.minimum_f32;
    if (*step >= kEndStepThreshold) return scale.maximum_f32;
    return step_value(scale, from, *step);
}

bool press_started_right_of(toolkit::Context& ctx, float left, float width) {
    const auto& origin = ctx.input().pointer().press_origin;
    return origin.has_value() && origin->x > left + width + 6.0f;
}

}  // namespace veltrane::ui_kit
