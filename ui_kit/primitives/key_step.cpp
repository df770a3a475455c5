/*
 * Turns navigation keys into a signed step request for a value control, and tests whether a
 * pointer press began beyond the control's right side.
 */
#include "ui_kit/primitives/key_step.h"

#include <array>
#include <utility>

namespace veltrane::ui_kit {

std::optional<double> keyboard_step_request(toolkit::Context& ctx) {
    toolkit::InputState& input = ctx.input();
    const toolkit::Modifiers held = input.modifiers();
    // With one of these modifiers held the keys are not consumed and stay available for shortcuts.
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
    for (const auto& [key, step] : keys) {
        // The first match in table order wins and the rest stay unconsumed.
        if (input.consume_key(held, key) > 0) return step;
    }
    return std::nullopt;
}

bool press_started_right_of(toolkit::Context& ctx, float left, float width) {
    const auto& origin = ctx.input().pointer().press_origin;
    // Strictly beyond the margin: left 10 and width 100 need x above 116.
    return origin.has_value() && origin->x > left + width + 6.0f;
}

}  // namespace veltrane::ui_kit
