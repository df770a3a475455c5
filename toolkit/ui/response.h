#pragma once
// A response: what the pointer and the keyboard did to one widget in this pass.

#include <optional>

#include "toolkit/geometry.h"
#include "toolkit/paint/layers.h"
#include "toolkit/ui/sense.h"
#include "toolkit/widget_id.h"

namespace veltrane::toolkit {

struct Response {
    WidgetId id = WidgetId::from_number(0);
    Rect rect;           // where the widget is
    Rect interact_rect;  // the part that senses the pointer (the rect under the region's clip)
    LayerId layer;
    Sense sense;
    bool enabled = true;

    bool contains_pointer = false;  // the pointer is over the widget and nothing covers it there
    bool hovered = false;           // contains the pointer, enabled, and no other widget is being pressed
    bool is_pointer_button_down_on = false;  // a button pressed on this widget is still held

    bool clicked = false;            // primary click, or a click made by keyboard or accessibility
    bool fake_primary_click = false;  // the click came from the keyboard or accessibility
    bool secondary_clicked = false;
    bool middle_clicked = false;
    bool double_clicked = false;
    bool triple_clicked = false;

    bool drag_started = false;
    bool dragged = false;
    bool drag_stopped = false;
    Vec2 drag_delta;  // pointer motion of this frame while dragged, in screen points

    bool has_focus = false;
    bool gained_focus = false;
    bool lost_focus = false;

    bool changed = false;  // set by the widget when it changed the caller's value
    // The pointer position of the press, drag or hover that concerns this widget, in its layer's coordinates.
    std::optional<Vec2> interact_pointer_pos;

    void mark_changed() { changed = true; }
    bool clicked_by_pointer() const { return clicked && !fake_primary_click; }
    // Both responses together: the rects' union, and any event of either.
    Response union_with(const Response& other) const;
};

}  // namespace veltrane::toolkit
