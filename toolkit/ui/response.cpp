/*
 * Merges two responses into one, so that several widgets can be read as a single one. The result
 * starts as a copy of the left operand, so whatever is not merged below keeps the left one's
 * value; flags are true when either side has them, and rectangles grow to hold both.
 */
#include "toolkit/ui/response.h"

#include "toolkit/ui/rect_ops.h"

namespace veltrane::toolkit {

Response Response::union_with(const Response& other) const {
    Response merged = *this;
    merged.rect = union_rects(rect, other.rect);
    merged.interact_rect = union_rects(interact_rect, other.interact_rect);
    merged.sense = sense.plus(other.sense);
    merged.enabled = enabled || other.enabled;
    merged.contains_pointer |= other.contains_pointer;
    merged.hovered |= other.hovered;
    merged.is_pointer_button_down_on |= other.is_pointer_button_down_on;
    merged.clicked |= other.clicked;
    merged.fake_primary_click |= other.fake_primary_click;
    merged.secondary_clicked |= other.secondary_clicked;
    merged.middle_clicked |= other.middle_clicked;
    merged.double_clicked |= other.double_clicked;
    merged.triple_clicked |= other.triple_clicked;
    merged.drag_started |= other.drag_started;
    merged.dragged |= other.dragged;
    merged.drag_stopped |= other.drag_stopped;
    // Deltas are not added: when both sides are dragged, the other one's delta wins.
    if (other.dragged) merged.drag_delta = other.drag_delta;
    merged.has_focus |= other.has_focus;
    merged.gained_focus |= other.gained_focus;
    merged.lost_focus |= other.lost_focus;
    merged.changed |= other.changed;
    // Here the left operand wins, and the other position only fills a gap.
    if (!merged.interact_pointer_pos) merged.interact_pointer_pos = other.interact_pointer_pos;
    return merged;
}

}  // namespace veltrane::toolkit
