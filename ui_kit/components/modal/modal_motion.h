#pragma once
// The kit modal's sizes and entrance: the safe area of the screen, the dialog's width, height and body
// budget, the footer's measured height, and the 0.22 s rise and fade-in kept in context memory under
// (modal id, "lumbra-modal-enter").
#include <cstdint>
#include <optional>

#include "toolkit/context.h"

namespace veltrane::ui_kit {

// The footer height assumed before the first measurement.
inline constexpr float kDefaultFooterHeight = 54.0f;
inline constexpr float kModalEntranceDuration = 0.22f;

// The screen inset by up to 12 points at the sides and 8 at the top and bottom (a tenth of its size when
// that is less), never smaller than 32 × 32.
toolkit::Rect safe_area_of(const toolkit::Rect& screen);
toolkit::Rect modal_safe_area(toolkit::Context& ctx);

struct ModalSizes {
    float width = 0.0f;       // the requested width, at least 180 and at most the safe width
    float height = 0.0f;      // the height limit: max_height or the safe height, at least min(H, 120)
    float body_width = 0.0f;  // width − 40, at least 40
};
// A requested width that is not a number counts as the safe width.
ModalSizes modal_sizes(const toolkit::Rect& safe_area, float width, std::optional<float> max_height);

// The body's scroll height: what the header, the footer and the separators leave of the height.
float modal_body_budget(float height, float header_height, bool has_footer, float footer_height);

// The footer's measured height for a footer frame of this height.
float measured_footer_height(float frame_height);

struct ModalEntrance {
    float scrim = 1.0f;    // 0..1: the scrim amount
    float content = 1.0f;  // 0..1: the card's opacity
    float rise = 1.0f;     // 0..1: the rise and the shadow
    float offset = 0.0f;   // points below the resting place, 12 down to 0
};

// The entrance `elapsed` seconds after it began (negative counts as 0).
ModalEntrance entrance_at(double elapsed);

// The entrance of this frame. With `skip` or the theme's reduce_motion, the end values and nothing
// stored; otherwise it starts afresh when the modal was not drawn in the previous frame, and asks for a
// repaint while it runs.
ModalEntrance modal_entrance(toolkit::Context& ctx, toolkit::WidgetId modal_id, bool skip);

}  // namespace veltrane::ui_kit
