#pragma once
// The motions every sheet shares, kept in the toolkit's per-id temporary memory: the entrance (scrim,
// content and shadow easing in, the card sliding up 12 points) under (sheet id, "dk-entrance"), the shake
// at an invalid submit under (shake key, "dk-shake"), the looping phase of indeterminate progress, and the
// latch that carries a decision taken in a discarded frame over to the next kept one. Each asks for
// repaints only while it moves. UI thread.
#include <cstdint>
#include <optional>
#include <utility>

#include "toolkit/context.h"

namespace veltrane::ui_kit {

struct SheetEntrance {
    float elapsed = 1.0f;           // seconds since the sheet appeared; 1 when settled at once
    float scrim_progress = 1.0f;    // 0..1, ease-out over 0.17 s
    float content_progress = 1.0f;  // 0..1, ease-out over 0.13 s: the card's opacity
    float shadow_progress = 1.0f;   // 0..1, a critically damped spring over 0.23 s
    float slide_offset = 0.0f;      // points below the card's place: (1 − shadow progress) × 12
    bool settled = true;            // the end values, set without motion
};

// The entrance motion `elapsed` seconds after the sheet appeared (negative or NaN counts as 0).
SheetEntrance sheet_entrance_at(double elapsed);

// This frame's entrance. Immediate sheets and reduced motion get the end values at once, with nothing
// stored and no repaint; a sheet not shown in the previous frame starts its entrance again.
SheetEntrance sheet_entrance(toolkit::Context& ctx, toolkit::WidgetId sheet_id, bool immediate);

// Starts (or restarts) the shake under the key now.
void start_shake(toolkit::Context& ctx, toolkit::WidgetId shake_key);

// The horizontal offset of the shake this frame: four and a half decaying swings a second for 0.32 s,
// first peaking near 4.9 points; 0 when none runs or under reduced motion.
float shake_offset(toolkit::Context& ctx, toolkit::WidgetId shake_key);

// A phase in [0, 1) looping with the period (at least 0.25 s); 0.5 under reduced motion.
float indeterminate_phase(toolkit::Context& ctx, float period);

// The decision to act on this frame. In a frame that will be discarded a real decision is stored under
// the key and `none` returned; in a kept frame the stored decision is taken (once) when this frame has none.
uint8_t latch_decision(toolkit::Context& ctx, toolkit::WidgetId key, uint8_t none, uint8_t decision);

// The same for a decision of any copyable, comparable type (a code with its payload).
template <typename Decision>
Decision latch_decision_value(toolkit::Context& ctx, toolkit::WidgetId key, const Decision& none, Decision decision) {
    toolkit::Memory& memory = ctx.memory();
    if (ctx.will_discard()) {
        if (decision != none) memory.write(key, std::move(decision));
        return none;
    }
    std::optional<Decision> stored = memory.read<Decision>(key);
    if (stored) memory.remove<Decision>(key);
    if (decision != none) return decision;
    return stored ? std::move(*stored) : none;
}

}  // namespace veltrane::ui_kit
