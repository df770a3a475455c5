/*
 * Turns key presses into moves of a position for a focused lane. Each call may ask for focus,
 * stops unless the lane holds it, draws the outline, then takes the matching presses out of the
 * input and folds them into the position. The filter `applies` and the stepper `apply` belong
 * together: the stepper relies on the filter having accepted each press it gets.
 */
#include "studio_kit/components/readout/waveform_lane_focus.h"

#include <algorithm>
#include <variant>

#include "toolkit/context.h"
#include "toolkit/input/event.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::studio_kit {

namespace {

constexpr uint8_t kOutlineRadius = 9;

// The arrow step of a press, or none when its modifiers make it no lane step.
std::optional<uint64_t> arrow_step(const toolkit::Modifiers& m) {
    if (m.ctrl || m.command || m.mac_cmd || (m.alt && m.shift)) return std::nullopt;
    if (m.shift) return kLaneShiftStep;
    if (m.alt) return kLaneAltStep;
    return kLaneStep;
}

bool applies(const toolkit::KeyEvent& key) {
    if (!key.pressed) return false;
    switch (key.key) {
        case toolkit::Key::ArrowLeft:
        case toolkit::Key::ArrowRight: return arrow_step(key.modifiers).has_value();
        case toolkit::Key::Home:
        case toolkit::Key::End:
            return !key.modifiers.alt && !key.modifiers.shift && !key.modifiers.ctrl && !key.modifiers.command &&
                   !key.modifiers.mac_cmd;
        default: return false;
    }
}

// Unsigned positions: stepping below 0 stops at 0 instead of wrapping to the far end.
uint64_t apply(const toolkit::KeyEvent& key, uint64_t position, uint64_t total) {
    switch (key.key) {
        case toolkit::Key::ArrowLeft: {
            // The dereference holds because `applies` lets an arrow press through only when it has
            // a step.
            const uint64_t step = *arrow_step(key.modifiers);
            return position >= step ? position - step : 0;
        }
        case toolkit::Key::ArrowRight: {
            const uint64_t step = *arrow_step(key.modifiers);
            // Compares the distance left rather than the sum, which could overflow: at 95 of 100 a
            // step of 10 finds 5 left and gives 100. Testing for a position at or past the total
            // first keeps the subtraction from wrapping.
            return position >= total || total - position <= step ? total : position + step;
        }
        case toolkit::Key::Home: return 0;
        default: return total;
    }
}

}  // namespace

std::optional<uint64_t> waveform_lane_focus(const toolkit::Response& response, toolkit::Ui& region, uint64_t position,
                                            uint64_t total) {
    if (!response.enabled || !response.sense.interactive()) return std::nullopt;
    toolkit::Context& ctx = region.ctx();
    if (response.clicked || response.drag_started) toolkit::request_focus(ctx, response.id);
    if (!toolkit::has_focus(ctx, response.id)) return std::nullopt;

    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(region);
    region.painter().rect_stroke(response.rect, toolkit::CornerRadius::same(kOutlineRadius), {1.0f, theme.accent_strong},
                                 toolkit::StrokeKind::Inside);
    toolkit::FocusLockFilter filter;
    filter.horizontal_arrows = true;
    toolkit::set_focus_lock_filter(ctx, response.id, filter);

    const std::vector<toolkit::Event> presses = ctx.input().remove_events([](const toolkit::Event& event) {
        const auto* key = std::get_if<toolkit::KeyEvent>(&event);
        return key != nullptr && applies(*key);
    });
    // None means that no press applied, not that the position stayed put: Left at 0 still returns
    // 0.
    if (presses.empty()) return std::nullopt;
    // Each press starts from the last result: from 25, three plain Lefts give 15, 5 and 0.
    for (const toolkit::Event& event : presses) position = apply(std::get<toolkit::KeyEvent>(event), position, total);
    return position;
}

}  // namespace veltrane::studio_kit
