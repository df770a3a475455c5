// The split pane's handle: the drag that resizes the primary pane, and its painting.
#include <optional>
#include <variant>

#include "base/numbers.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/components/split_pane/split_pane.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {

namespace {

// Scans all of the frame's events, so the last primary release wins when there are several; empty
// when there was none.
std::optional<toolkit::Vec2> primary_release_position(toolkit::Context& ctx) {
    std::optional<toolkit::Vec2> position;
    for (const toolkit::Event& event : ctx.input().events()) {
        const auto* button = std::get_if<toolkit::PointerButtonEvent>(&event);
        if (button && !button->pressed && button->button == toolkit::PointerButton::Primary) position = button->pos;
    }
    return position;
}

}  // namespace

// Pointer positions in the input are screen coordinates, so the drag needs no mapping of its own: the
// handle follows the pointer on a moved layer just as on the background.
float drag_split_handle(const SplitPaneOptions& options, toolkit::Ui& region, const toolkit::Response& handle, float& size,
                        float current, SplitLimits limits) {
    toolkit::Context& ctx = region.ctx();
    toolkit::Memory& memory = ctx.memory();
    const toolkit::WidgetId record_id = handle.id.child("resize");
    // Dropping the record here means a drag cannot resume when focus returns with the button still
    // down: a new record needs a fresh press on the handle.
    if (!toolkit::window_has_focus(ctx) || !handle.enabled) {
        memory.remove<SplitDragRecord>(record_id);
        return current;
    }
    const toolkit::PointerState& pointer = ctx.input().pointer();
    const bool horizontal = split_along_x(options.side);
    const auto coordinate = [&](toolkit::Vec2 p) { return horizontal ? p.x : p.y; };
    if (pointer.primary_pressed() && handle.is_pointer_button_down_on && pointer.press_origin) {
        // The start is the size on screen, not the caller's. With 500 stored but 332 shown, the
        // handle moves from the first point of the drag instead of after 168.
        memory.write(record_id, SplitDragRecord{coordinate(*pointer.press_origin), current});
    }
    // Read before the removal below: in the release frame this copy is what still lets the release
    // position set the final size.
    const std::optional<SplitDragRecord> record = memory.read<SplitDragRecord>(record_id);
    const bool primary_down = pointer.button_down(toolkit::PointerButton::Primary);
    if (!primary_down) memory.remove<SplitDragRecord>(record_id);

    // The caller gets the plain default while the layout gets it clamped: a default of 400 with a
    // maximum of 332 stores 400 and shows 332.
    if (handle.double_clicked) {
        size = options.default_size;
        return clampf(options.default_size, limits.min, limits.max);
    }
    if (!record) return current;
    std::optional<toolkit::Vec2> position;
    if (handle.dragged && primary_down) {
        position = pointer.latest_pos;
    } else if (!handle.clicked_by_pointer()) {
        position = primary_release_position(ctx);
    }
    if (!position) return current;
    // Measured from the press rather than the last frame, so clamping does not add up: after
    // overshooting a limit, the handle waits until the pointer comes back to it.
    float delta = coordinate(*position) - record->start_coordinate;
    // On these sides the primary pane grows towards smaller coordinates: from 250, moving the
    // pointer by +30 gives 220.
    if (options.side == SplitSide::Right || options.side == SplitSide::Bottom) delta = -delta;
    const float next = clampf(record->start_size + delta, limits.min, limits.max);
    // Writing on a change alone keeps a caller's out-of-range size intact until the handle really
    // moves.
    if (next != current) {
        size = next;
        ctx.request_repaint();
    }
    return next;
}

void paint_split_handle(const SplitPaneOptions& options, toolkit::Ui& region, const toolkit::Response& handle,
                        const toolkit::Rect& rect, const KitTheme& theme) {
    const bool horizontal = split_along_x(options.side);
    const bool active = handle.hovered || handle.dragged;
    if (active) {
        region.ctx().output().cursor = horizontal ? toolkit::CursorIcon::ResizeHorizontal : toolkit::CursorIcon::ResizeVertical;
    }
    if (!region.is_visible() || !toolkit::rects_intersect(rect, region.clip_rect())) return;
    // Clipping to the handle keeps the grip and line out of the panes when the handle is narrower
    // than usual.
    const toolkit::Painter painter = region.painter().with_clip_rect(rect);
    const toolkit::Vec2 centre = toolkit::rect_center(rect);

    toolkit::Stroke line{1.0f, theme.border};
    if (handle.dragged) line = {1.5f, theme.accent};
    else if (handle.hovered) line = {1.5f, mix_colours(theme.border, theme.accent, 0.55f)};
    if (horizontal) painter.line_segment({centre.x, rect.min.y}, {centre.x, rect.max.y}, line);
    else painter.line_segment({rect.min.x, centre.y}, {rect.max.x, centre.y}, line);

    const toolkit::Vec2 grip = active ? toolkit::Vec2{3.0f, 26.0f} : toolkit::Vec2{2.0f, 14.0f};
    // The grip is given as thickness by length for a vertical line, and swapped for a horizontal
    // one.
    const toolkit::Vec2 extent = horizontal ? grip : toolkit::Vec2{grip.y, grip.x};
    const toolkit::Color32 fill = active ? theme.accent : mix_colours(theme.border, theme.text_muted, 0.35f);
    painter.rect_filled(toolkit::expand_rect({centre, centre}, extent * 0.5f), toolkit::CornerRadius::same(2), fill);
}

}  // namespace veltrane::ui_kit
