/*
 * Scrolls a body vertically by laying it out in a rectangle moved up by the kept offset and
 * clipping it to a viewport. begin runs before the body: it reads the state kept under the area's
 * id, applies an asked-for offset and the wheel, and derives the rectangles. finish_common runs
 * after it: it measures the body, serves a pending scroll_to_rect request, limits the offset,
 * draws the bar and writes the state back. The wheel is therefore judged by the previous pass's
 * viewport and content height. Requests travel through one slot in context memory.
 */
#include "toolkit/ui/scroll_area.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ui/layer_transform.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/ui_state.h"
#include "toolkit/ui/widget_visuals.h"

namespace veltrane::toolkit {
namespace {

constexpr float kPointsPerWheelLine = 50.0f;

// A scroll request waiting for the innermost scroll area around the widget that made it.
struct ScrollTarget {
    Rect rect;
    std::optional<Align> align;
};
// One key serves the whole context, so a second request made before an area finishes replaces the
// first.
const WidgetId kTargetId = WidgetId::from_text("toolkit.scroll-target");

// The wheel scrolls the area only where its layer takes the pointer, as a press would.
float wheel_delta(Context& ctx, const LayerId& layer, const Rect& viewport) {
    // The pointer is in screen points but the viewport is in layer coordinates, so it is converted
    // before the test.
    const std::optional<Vec2> pointer = ctx.input().pointer().latest_pos;
    if (!pointer || !viewport.contains(screen_to_layer(ctx, layer, *pointer))) return 0.0f;
    if (!layer_takes_pointer(ctx, ui_state(ctx), layer, *pointer)) return 0.0f;
    float delta = 0.0f;
    for (const Event& event : ctx.input().events()) {
        const auto* wheel = std::get_if<WheelEvent>(&event);
        if (wheel == nullptr) continue;
        switch (wheel->unit) {
            case WheelEvent::Unit::Point: delta += wheel->delta.y; break;
            case WheelEvent::Unit::Line: delta += wheel->delta.y * kPointsPerWheelLine; break;
            case WheelEvent::Unit::Page: delta += wheel->delta.y * viewport.height(); break;
        }
    }
    return delta;
}

float bar_space(const Style& style) {
    // A floating bar keeps only its allocated width free; a fixed one needs its full width and
    // both margins.
    const ScrollStyle& s = style.spacing.scroll;
    return s.floating ? s.floating_allocated_width : s.bar_width + s.bar_inner_margin + s.bar_outer_margin;
}

}  // namespace

void scroll_to_rect(Ui& ui, const Rect& rect, std::optional<Align> align) {
    ui.ctx().memory().write(kTargetId, std::optional<ScrollTarget>(ScrollTarget{rect, align}));
}

ScrollArea::Prepared ScrollArea::begin(Ui& ui) const {
    Prepared p;
    p.id = id_salt ? ui.id().child_number(id_salt->value()) : ui.id().child("scroll-area");
    p.state = ui.ctx().memory().read_or_default<ScrollAreaState>(p.id);
    const bool asked = vertical_offset && std::isfinite(*vertical_offset);
    if (asked) p.state.offset = *vertical_offset;
    p.outer = ui.available_rect();
    const float limit = std::isnan(max_height) ? 0.0f : std::max(max_height, 0.0f);
    // A scrolling area is never lower than the minimum scrolled height, even where less space is left.
    const float floor = std::isfinite(min_scrolled_height) ? std::max(min_scrolled_height, 0.0f) : 0.0f;
    // With a maximum of 40 and a floor of 64 the result is 64, even if only 30 is available.
    p.viewport_max_height = std::max(std::min(limit, std::max(p.outer.height(), 0.0f)), floor);
    // A wheel delta of -30 raises the offset by 30, hence the subtraction.
    if (ui.is_enabled()) p.state.offset -= wheel_delta(ui.ctx(), ui.layer(), p.state.viewport);
    // An asked-for offset waits for this pass's content size before it is limited.
    const float max_offset = std::max(p.state.content_height - p.state.viewport.height(), 0.0f);
    p.state.offset = std::clamp(p.state.offset, 0.0f, asked ? INFINITY : max_offset);
    p.content_width = std::max(p.outer.width() - bar_space(ui.style()), 0.0f);
    const Vec2 top = p.outer.min;
    // The open bottom lets the body grow past the viewport, so that finish_common can measure its
    // full height.
    p.content_max = {{top.x, top.y - p.state.offset}, {top.x + p.content_width, INFINITY}};
    p.clip = {top, {top.x + p.outer.width(), top.y + p.viewport_max_height}};
    return p;
}

std::pair<size_t, size_t> ScrollArea::shown_rows(const Prepared& p, float row_height, float spacing, size_t total) {
    // The stride is at least 1, which keeps the divisions below away from zero.
    const float stride = std::max(row_height + spacing, 1.0f);
    const float first = std::floor(p.state.offset / stride);
    // Rows cut by either edge count as shown: offset 230, height 100 and stride 23 give rows 10 up
    // to 15, as 330 / 23 rounds up to 15.
    const float end = std::ceil((p.state.offset + p.viewport_max_height) / stride);
    const auto to_index = [&](float v) { return std::min(static_cast<size_t>(std::max(v, 0.0f)), total); };
    return {to_index(first), to_index(end)};
}

void ScrollArea::finish_common(Ui& ui, Prepared& p, const Rect& used, Vec2& content_size, Rect& viewport, bool& bar) const {
    const float content_top = p.content_max.min.y;
    // content_top already includes the offset, so the height is the same wherever the area is
    // scrolled. An inverted used rectangle counts as empty.
    const float content_height = used.max.y >= used.min.y ? std::max(used.max.y - content_top, 0.0f) : 0.0f;
    content_size = {used.max.x >= used.min.x ? used.max.x - p.outer.min.x : 0.0f, content_height};
    const float shown = auto_shrink ? std::min(content_height, p.viewport_max_height) : p.viewport_max_height;
    viewport = Rect::from_min_size(p.outer.min, {p.outer.width(), shown});

    // A widget inside asked to be shown.
    if (auto* target = ui.ctx().memory().find_mut<std::optional<ScrollTarget>>(kTargetId); target && *target) {
        const float top = (*target)->rect.min.y - content_top;
        const float bottom = (*target)->rect.max.y - content_top;
        float& offset = p.state.offset;
        if (!(*target)->align) {
            if (top < offset) offset = top;
            else if (bottom > offset + shown) offset = bottom - shown;
        } else if (*(*target)->align == Align::Min) {
            offset = top;
        } else if (*(*target)->align == Align::Center) {
            // For a target from 230 to 250 in a viewport 100 high this gives 190, leaving 40 above
            // and below.
            offset = (top + bottom - shown) * 0.5f;
        } else {
            offset = bottom - shown;
        }
        // Clearing the slot keeps an enclosing area, which finishes later, from scrolling for the
        // same request.
        target->reset();
        // The body was already laid out at the old offset, so the new one shows only in another
        // pass.
        ui.ctx().request_repaint();
    }
    // Now this pass's content height is known, the offset gets its final limit; a body that has
    // shrunk pulls it back.
    const float max_offset = std::max(content_height - shown, 0.0f);
    p.state.offset = std::clamp(p.state.offset, 0.0f, max_offset);
    bar = content_height > shown + 0.5f;

    if (bar) {
        const ScrollStyle& s = ui.style().spacing.scroll;
        const float x1 = viewport.max.x - s.bar_outer_margin;
        const Rect track{{x1 - s.bar_width, viewport.min.y}, {x1, viewport.max.y}};
        const Response response = ui.interact(track, p.id.child("bar"), Sense::drags());
        // Ten points of drag over content 457 high in a viewport of 100 scroll by 45.7.
        if (response.dragged && shown > 0.0f) p.state.offset += response.drag_delta.y * content_height / shown;
        p.state.offset = std::clamp(p.state.offset, 0.0f, max_offset);
        const float handle_length = std::max(shown * shown / content_height, s.handle_min_length);
        // The handle travels the track minus its own length, so it meets the bottom exactly at
        // max_offset even when the minimum length applies.
        const float handle_top = viewport.min.y + (shown - handle_length) * (max_offset > 0.0f ? p.state.offset / max_offset : 0.0f);
        const WidgetVisuals& visuals = widget_visuals(ui.style(), response);
        // A floating bar lies over the content's edge: it stays thin, inside the width kept free for it, until
        // the pointer is on it.
        const bool thin = s.floating && !response.hovered && !response.dragged;
        const float handle_width = thin ? std::min(s.floating_width, s.bar_width) : s.bar_width;
        const uint8_t radius = static_cast<uint8_t>(handle_width / 2.0f);
        ui.painter().rect_filled({{x1 - handle_width, handle_top}, {x1, handle_top + handle_length}},
                                 CornerRadius::same(radius), visuals.bg_fill);
    }
    // The next begin limits the wheel with these two values.
    p.state.content_height = content_height;
    p.state.viewport = viewport;
    ui.ctx().memory().write(p.id, p.state);
    // The parent moves on by the viewport, not by the full content, so what follows lies directly
    // below the visible part.
    ui.advance_cursor_after_rect(viewport);
}

}  // namespace veltrane::toolkit
