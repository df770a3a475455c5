/*
 * Computes where each widget of a region goes. For each widget, next_frame proposes a slot at the
 * cursor, widget_rect_in aligns the widget inside it, and advance_after commits both; the first
 * two change nothing, so a slot can be asked for without being taken. The cursor, the used rect
 * and the current row's height are the state that carries over from one widget to the next.
 */
#include "toolkit/ui/layout.h"

#include <algorithm>

#include "toolkit/ui/rect_ops.h"

namespace veltrane::toolkit {
namespace {

float align_start(Align align, float min, float max, float size) {
    switch (align) {
        case Align::Min: return min;
        // In 0 to 100 a size of 40 starts at 30; a size of 120 starts at -10 and overhangs both
        // ends equally.
        case Align::Center: return (min + max - size) * 0.5f;
        case Align::Max: return max - size;
    }
    return min;
}

}  // namespace

Rect align_size_within(Vec2 size, const Rect& frame, Align horizontal, Align vertical) {
    const Vec2 min{align_start(horizontal, frame.min.x, frame.max.x, size.x),
                   align_start(vertical, frame.min.y, frame.max.y, size.y)};
    return Rect::from_min_size(min, size);
}

Placer::Placer(Layout layout, Rect max_rect) : layout_(layout), max_rect_(max_rect) {
    cursor_ = start_point();
    min_rect_ = nothing_at(cursor_);
}

// The corner the widgets grow away from: the right edge for right to left, the bottom edge for
// bottom up.
Vec2 Placer::start_point() const {
    switch (layout_.main_dir) {
        case Direction::LeftToRight:
        case Direction::TopDown: return max_rect_.min;
        case Direction::RightToLeft: return {max_rect_.max.x, max_rect_.min.y};
        case Direction::BottomUp: return {max_rect_.min.x, max_rect_.max.y};
    }
    return max_rect_.min;
}

void Placer::set_max_rect(const Rect& rect) {
    max_rect_ = rect;
    // Once a widget is placed, the cursor and the used rect must stand, or later widgets would
    // overlap it; then only the limits change.
    if (!placed_) {
        cursor_ = start_point();
        min_rect_ = nothing_at(cursor_);
    }
}

void Placer::expand_min_rect(const Rect& rect) { min_rect_ = union_rects(min_rect_, rect); }

Vec2 Placer::available_size() const {
    switch (layout_.main_dir) {
        case Direction::LeftToRight: return {std::max(max_rect_.max.x - cursor_.x, 0.0f), std::max(max_rect_.max.y - cursor_.y, 0.0f)};
        case Direction::RightToLeft: return {std::max(cursor_.x - max_rect_.min.x, 0.0f), std::max(max_rect_.max.y - cursor_.y, 0.0f)};
        // Vertical layouts offer the full width whatever the cursor's x; a cursor past the far
        // edge gives zero, not a negative size.
        case Direction::TopDown: return {max_rect_.width(), std::max(max_rect_.max.y - cursor_.y, 0.0f)};
        case Direction::BottomUp: return {max_rect_.width(), std::max(cursor_.y - max_rect_.min.y, 0.0f)};
    }
    return {};
}

Rect Placer::next_frame(Vec2 size, Vec2 spacing) const {
    const Rect& m = max_rect_;
    const Vec2 avail = available_size();
    // Centring or justifying along the main axis gives the widget all the remaining space.
    const bool whole_main = layout_.main_align == Align::Center || layout_.main_justify;
    switch (layout_.main_dir) {
        case Direction::LeftToRight: {
            Vec2 at = cursor_;
            // With a right edge of 100, a cursor at 80 and a width of 30, the widget starts a new
            // row. One already at the left edge stays there however wide it is, since a new row
            // would give it no more room.
            if (layout_.main_wrap && placed_ && at.x + size.x > m.max.x && at.x > m.min.x) {
                at = {m.min.x, cursor_.y + row_height_ + spacing.y};
            }
            const float w = whole_main ? std::max(m.max.x - at.x, size.x) : size.x;
            // A wrapping row is only as tall as its tallest widget so far, which leaves room for
            // rows below. Without wrapping the slot reaches the region's bottom, so cross
            // alignment works over the full height.
            const float bottom = layout_.main_wrap ? at.y + std::max(size.y, row_height_) : std::max(m.max.y, at.y + size.y);
            return {at, {at.x + w, bottom}};
        }
        case Direction::RightToLeft: {
            const float w = whole_main ? std::max(cursor_.x - m.min.x, size.x) : size.x;
            // The slot's right edge is the cursor, and it grows leftwards.
            return {{cursor_.x - w, cursor_.y}, {cursor_.x, std::max(m.max.y, cursor_.y + size.y)}};
        }
        case Direction::TopDown: {
            const float h = whole_main ? std::max(avail.y, size.y) : size.y;
            return {cursor_, {std::max(m.max.x, cursor_.x + size.x), cursor_.y + h}};
        }
        case Direction::BottomUp: {
            const float h = whole_main ? std::max(avail.y, size.y) : size.y;
            // The slot's bottom edge is the cursor, and it grows upwards.
            return {{cursor_.x, cursor_.y - h}, {std::max(m.max.x, cursor_.x + size.x), cursor_.y}};
        }
    }
    return Rect::from_min_size(cursor_, size);
}

Rect Placer::widget_rect_in(const Rect& frame, Vec2 size) const {
    const bool horizontal = layout_.is_horizontal();
    Vec2 s = size;
    // Justifying replaces the widget's own size with the slot's on that axis, so the alignment
    // there no longer shifts it.
    if (layout_.main_justify) (horizontal ? s.x : s.y) = horizontal ? frame.width() : frame.height();
    if (layout_.cross_justify) (horizontal ? s.y : s.x) = horizontal ? frame.height() : frame.width();
    Align main = layout_.main_align;
    if (main == Align::Min) {
        // Min means the start of the direction, which is the far edge when the direction is
        // reversed.
        if (layout_.main_dir == Direction::RightToLeft || layout_.main_dir == Direction::BottomUp) main = Align::Max;
    }
    return horizontal ? align_size_within(s, frame, main, layout_.cross_align)
                      : align_size_within(s, frame, layout_.cross_align, main);
}

void Placer::advance_after(const Rect& frame, const Rect& widget_rect, Vec2 spacing) {
    switch (layout_.main_dir) {
        case Direction::LeftToRight:
            // This must be tested before the cursor moves to the frame's row, or the old row's
            // height would carry over.
            if (frame.min.y > cursor_.y) row_height_ = 0.0f;  // a new row began
            cursor_ = {frame.max.x + spacing.x, frame.min.y};
            // The widget's height is used because a frame without wrapping may reach down to the
            // region's bottom.
            row_height_ = std::max(row_height_, widget_rect.height());
            break;
        case Direction::RightToLeft: cursor_.x = frame.min.x - spacing.x; break;
        case Direction::TopDown: cursor_.y = frame.max.y + spacing.y; break;
        case Direction::BottomUp: cursor_.y = frame.min.y - spacing.y; break;
    }
    placed_ = true;
    // Spacing moves the cursor but is not counted as used: a top-down slot from 0 to 20 with
    // spacing 4 puts the cursor at 24, while the widget's rect ends at 20 at most.
    expand_min_rect(widget_rect);
}

void Placer::add_space(float amount) {
    switch (layout_.main_dir) {
        case Direction::LeftToRight: cursor_.x += amount; break;
        case Direction::RightToLeft: cursor_.x -= amount; break;
        case Direction::TopDown: cursor_.y += amount; break;
        case Direction::BottomUp: cursor_.y -= amount; break;
    }
    // Extends the used rect to the new cursor, so space added after the last widget counts towards
    // the region's size.
    expand_min_rect({cursor_, cursor_});
}

}  // namespace veltrane::toolkit
