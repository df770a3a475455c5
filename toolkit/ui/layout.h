#pragma once
// How a region places its widgets: the main direction, wrapping into rows, and the alignment of each
// widget within its slot.

#include <cstdint>

#include "toolkit/align.h"
#include "toolkit/geometry.h"

namespace veltrane::toolkit {

enum class Direction : uint8_t { LeftToRight, RightToLeft, TopDown, BottomUp };

struct Layout {
    Direction main_dir = Direction::TopDown;
    bool main_wrap = false;         // horizontal layouts only: start a new row when a widget does not fit
    Align main_align = Align::Min;  // Center: the widget sits in the middle of the remaining space
    bool main_justify = false;      // the widget takes all the remaining space along the main axis
    Align cross_align = Align::Min;
    bool cross_justify = false;     // the widget takes the full cross size

    static constexpr Layout left_to_right(Align cross = Align::Center) { return {Direction::LeftToRight, false, Align::Min, false, cross, false}; }
    static constexpr Layout right_to_left(Align cross = Align::Center) { return {Direction::RightToLeft, false, Align::Min, false, cross, false}; }
    static constexpr Layout top_down(Align cross = Align::Min) { return {Direction::TopDown, false, Align::Min, false, cross, false}; }
    static constexpr Layout bottom_up(Align cross = Align::Min) { return {Direction::BottomUp, false, Align::Min, false, cross, false}; }
    // Rows left to right that wrap at the region's right edge.
    static constexpr Layout wrapping_rows(Align cross = Align::Center) { return {Direction::LeftToRight, true, Align::Min, false, cross, false}; }
    // One widget centred on both axes in all the space.
    static constexpr Layout centered(Direction dir = Direction::TopDown) { return {dir, false, Align::Center, false, Align::Center, false}; }
    static constexpr Layout centered_and_justified(Direction dir = Direction::TopDown) { return {dir, false, Align::Center, true, Align::Center, true}; }

    constexpr Layout with_cross_justify(bool on) const { Layout l = *this; l.cross_justify = on; return l; }
    constexpr Layout with_cross_align(Align a) const { Layout l = *this; l.cross_align = a; return l; }
    constexpr Layout with_main_wrap(bool on) const { Layout l = *this; l.main_wrap = on; return l; }

    constexpr bool is_horizontal() const { return main_dir == Direction::LeftToRight || main_dir == Direction::RightToLeft; }
    constexpr bool prefers_right_to_left() const { return main_dir == Direction::RightToLeft; }
    friend constexpr bool operator==(const Layout&, const Layout&) = default;
};

// Places `size` inside `frame` by the alignments on each axis.
Rect align_size_within(Vec2 size, const Rect& frame, Align horizontal, Align vertical);

// The placing state of one region: where the next widget goes and what has been used.
class Placer {
public:
    Placer(Layout layout, Rect max_rect);

    const Layout& layout() const { return layout_; }
    const Rect& max_rect() const { return max_rect_; }
    // The used space so far (an empty rectangle at the start point before anything is placed).
    const Rect& min_rect() const { return min_rect_; }
    void set_max_rect(const Rect& rect);
    void expand_min_rect(const Rect& rect);

    // Free space from the next position to the far edges.
    Vec2 available_size() const;
    // The slot the next widget of `size` would get, and where the widget sits in it.
    Rect next_frame(Vec2 size, Vec2 spacing) const;
    Rect widget_rect_in(const Rect& frame, Vec2 size) const;
    // Takes the frame: the cursor moves past it plus the spacing and the widget rect counts as used.
    void advance_after(const Rect& frame, const Rect& widget_rect, Vec2 spacing);
    // Moves the cursor on along the main axis.
    void add_space(float amount);

private:
    Vec2 start_point() const;

    Layout layout_;
    Rect max_rect_;
    Rect min_rect_;
    Vec2 cursor_;          // main-axis position and the top of the current row
    float row_height_ = 0.0f;  // wrapping rows
    bool placed_ = false;
};

}  // namespace veltrane::toolkit
