/*
 * Builds preset frames from a style and paints a background whose size is known only once the
 * content has run. Two shape slots are reserved first, the content then runs in a child region,
 * and finish fills the slots from the space that was used. Reserving before the content runs is
 * what puts the background beneath it, so that order must stay.
 */
#include "toolkit/ui/frame.h"

#include "toolkit/ui/rect_ops.h"

namespace veltrane::toolkit {

Frame Frame::group(const Style& style) {
    Frame f;
    f.inner_margin = Margin::same(6.0f);
    f.corner_radius = style.visuals.widgets.noninteractive.corner_radius;
    f.stroke = style.visuals.widgets.noninteractive.bg_stroke;
    return f;
}

Frame Frame::window(const Style& style) {
    Frame f;
    f.inner_margin = style.spacing.window_margin;
    f.corner_radius = style.visuals.window_corner_radius;
    f.shadow = style.visuals.window_shadow;
    f.fill = style.visuals.window_fill;
    f.stroke = style.visuals.window_stroke;
    return f;
}

Frame Frame::popup(const Style& style) {
    Frame f = window(style);
    f.inner_margin = style.spacing.menu_margin;
    f.shadow = style.visuals.popup_shadow;
    f.corner_radius = style.visuals.menu_corner_radius;
    return f;
}

Frame Frame::menu(const Style& style) { return popup(style); }

Frame Frame::panel(const Style& style) {
    Frame f;
    f.inner_margin = Margin{8.0f, 8.0f, 2.0f, 2.0f};
    f.fill = style.visuals.panel_fill;
    return f;
}

Rect Frame::frame_rect(const Rect& content_rect) const { return grow_by_margin(content_rect, inner_margin); }

Rect Frame::outer_rect(const Rect& content_rect) const { return grow_by_margin(frame_rect(content_rect), outer_margin); }

Rect Frame::content_max_rect(const Rect& outer) const {
    return shrink_by_margin(shrink_by_margin(outer, outer_margin), inner_margin);
}

Frame::Slots Frame::reserve(Ui& ui) const {
    Painter painter = ui.painter();
    // The shadow takes the earlier slot so that the body is painted over it.
    const ShapeSlot shadow_slot = painter.reserve_slot();
    const ShapeSlot body_slot = painter.reserve_slot();
    return {painter, shadow_slot, body_slot};
}

Response Frame::finish(Ui& ui, const Slots& slots, const Rect& used) const {
    // An inverted used rect collapses to a point at its max corner, so a frame with an inner
    // margin of 6 still paints a 12 by 12 box.
    const Rect content = used.max.x >= used.min.x && used.max.y >= used.min.y ? used : Rect{used.max, used.max};
    const Rect painted = frame_rect(content);
    if (shadow.color.a > 0) slots.painter.set_slot(slots.shadow, shadow_shape(shadow, painted, corner_radius));
    slots.painter.set_slot(slots.body, RectShape{painted, corner_radius, fill, stroke, StrokeKind::Inside});
    // The outer margin takes up room in the parent, while the response below covers only the
    // painted rect.
    ui.advance_cursor_after_rect(outer_rect(content));
    return ui.interact(painted, ui.take_auto_id(), Sense::hover());
}

}  // namespace veltrane::toolkit
