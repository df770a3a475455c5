#include "toolkit/widgets/drag_value.h"

#include <algorithm>
#include <cmath>

#include "toolkit/text/utf8.h"
#include "toolkit/text_edit/text_edit_state.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/widget_visuals.h"
#include "toolkit/widgets/text_edit.h"

namespace veltrane::toolkit {
namespace {

// The unrounded value while a drag lasts, so small motions add up.
struct DragValuePrecise {
    double value = 0.0;
};

FontId drag_font(const Style& style) {
    if (style.override_font_id) return *style.override_font_id;
    return style.font_of(style.drag_value_text_style.value_or(style.override_text_style.value_or(TextStyle::Button)));
}

void end_edit(Memory& memory, WidgetId id) {
    memory.remove<DragValueEditText>(id);
    TextEditState::forget(memory, id);
}

void paint_drag_value(Ui& ui, const Rect& rect, const WidgetVisuals& look, const std::string& text,
                      const FontId& font) {
    const Painter painter = ui.painter();
    painter.rect_filled(rect, look.corner_radius, look.bg_fill);
    painter.rect_stroke(rect, look.corner_radius, look.bg_stroke, StrokeKind::Inside);
    const auto galley =
        ui.ctx().fonts().layout(LayoutJob::simple(text, font, look.fg_stroke.color), ui.ctx().pixels_per_point());
    const Vec2 text_size = galley->size();
    painter.with_clip_rect(rect).galley(
        {(rect.min.x + rect.max.x - text_size.x) / 2.0f, (rect.min.y + rect.max.y - text_size.y) / 2.0f}, galley);
}

// The widget's node for accessibility, a slider with its shown text, and the event a change or a click
// calls for.
void describe_drag_value(Ui& ui, WidgetId id, const Response& response, const std::string& text) {
    AccessNode node;
    node.id = id;
    node.role = AccessRole::Slider;
    node.enabled = ui.is_enabled();
    node.value = text;
    ui.ctx().describe(std::move(node));
    if (response.changed || response.clicked) {
        AccessEvent event;
        event.kind = response.changed ? AccessEventKind::ValueChanged : AccessEventKind::Clicked;
        event.id = id;
        event.role = AccessRole::Slider;
        event.enabled = ui.is_enabled();
        ui.ctx().report(std::move(event));
    }
}

}  // namespace

std::string DragValue::format(const Style& style, double value) const {
    // Without a set maximum, two decimals more than a drag step needs, so typed values show too.
    const int max_decimals = max_decimals_.value_or(std::max(min_decimals_, decimals_for_speed(speed_) + 2));
    const int min_decimals = std::min(min_decimals_, max_decimals);
    if (formatter_) return formatter_(value, min_decimals, max_decimals);
    if (style.number_formatter) return style.number_formatter(value, min_decimals, max_decimals);
    return format_number_default(value, min_decimals, max_decimals);
}

bool DragValue::apply_text(std::string_view text) {
    const std::optional<double> parsed = parser_ ? parser_(text) : parse_number_text_default(text);
    if (!parsed) return false;
    const std::optional<float> value = user_value(*parsed, range_);
    if (!value || *value == value_) return false;
    value_ = *value;
    return true;
}

Response DragValue::show(Ui& ui) {
    Context& ctx = ui.ctx();
    const Style& style = ui.style();
    const WidgetId id = id_.value_or(ui.take_auto_id());
    const FontId font = drag_font(style);

    // An edit whose focus went elsewhere ends here: Escape drops it, anything else reads the text.
    const bool escape = ctx.input().key_pressed(Key::Escape);
    bool focused = has_focus(ctx, id);
    if (focused && escape) {
        surrender_focus(ctx, id);
        focused = false;
    }
    if (focused) return show_editing(ui, id, font);
    const bool changed = end_left_edit(ctx.memory(), id, escape);

    const Rect rect = ui.allocate_space(widget_size(ctx, style, font));
    // Not focusable: a press must not turn a drag into an edit. Focus comes only from a click (or from
    // whoever requests it for the id), and with it the editing.
    Response response = ui.interact(rect, id, Sense{true, true, false});
    if (changed) response.mark_changed();
    if (response.hovered || response.dragged) ctx.output().cursor = CursorIcon::ResizeHorizontal;
    if (response.clicked && !response.dragged) request_focus(ctx, id);
    follow_drag(ctx.memory(), id, response, ctx.input().modifiers().shift);

    const std::string text = prefix_ + format(style, value_) + suffix_;
    if (ui.is_visible()) paint_drag_value(ui, rect, widget_visuals(style, response), text, font);
    if (style.explanation_tooltips && !response.dragged) {
        show_hover_text(ui, response, drag_value_explanation(format(style, value_)));
    }
    describe_drag_value(ui, id, response, text);
    return response;
}

bool DragValue::end_left_edit(Memory& memory, WidgetId id, bool escape) {
    const DragValueEditText* edit = memory.find<DragValueEditText>(id);
    if (edit == nullptr) return false;
    const bool changed = !escape && apply_text(edit->text);
    end_edit(memory, id);
    return changed;
}

Vec2 DragValue::widget_size(Context& ctx, const Style& style, const FontId& font) const {
    const std::string shown = prefix_ + format(style, value_) + suffix_;
    const auto galley = ctx.fonts().layout(LayoutJob::simple(shown, font, {}), ctx.pixels_per_point());
    const Vec2 padding = style.spacing.button_padding;
    return {std::max(galley->size().x + 2.0f * padding.x, style.spacing.interact_size.x),
            std::max(galley->size().y + 2.0f * padding.y, style.spacing.interact_size.y)};
}

Response DragValue::show_editing(Ui& ui, WidgetId id, const FontId& font) {
    Context& ctx = ui.ctx();
    Memory& memory = ctx.memory();
    const Style& style = ui.style();
    // The edit is as wide as the widget, whose size follows the value's text.
    const Vec2 size = widget_size(ctx, style, font);
    // Typing: the edit starts with the value's text, all selected, unless the caller stored its own.
    if (memory.find<DragValueEditText>(id) == nullptr) {
        const std::string text = format(style, value_);
        memory.write(id, DragValueEditText{text});
        TextEditState state;
        state.select(0, to_utf32(text).size());
        state.store(memory, id);
    }
    std::string text = memory.find<DragValueEditText>(id)->text;
    const Vec2 padding = style.spacing.button_padding;
    Response response = TextEdit(text)
                            .id(id)
                            .font(font)
                            .desired_width(size.x)
                            .margin({padding.x, padding.x, padding.y, padding.y})
                            .show(ui);
    response.changed = false;  // the widget changes with its value, not with the typed text
    if (!has_focus(ctx, id)) {
        // Enter (or a click elsewhere in this pass) ends the edit.
        if (apply_text(text)) response.mark_changed();
        end_edit(memory, id);
    } else {
        memory.write(id, DragValueEditText{text});
        if (update_while_editing_ && apply_text(text)) response.mark_changed();
    }
    return response;
}

void DragValue::follow_drag(Memory& memory, WidgetId id, Response& response, bool fine) {
    if (response.drag_started) memory.write(id, DragValuePrecise{value_});
    if (response.dragged && (response.drag_delta.x != 0.0f || response.drag_delta.y != 0.0f)) {
        const double step_speed = speed_ * (fine ? kFineDragFactor : 1.0);
        const double start = memory.read_or_default<DragValuePrecise>(id).value;
        double precise = start + drag_change(response.drag_delta, speed_, fine);
        if (const std::optional<float> kept = user_value(precise, range_)) precise = *kept;
        memory.write(id, DragValuePrecise{precise});
        const int decimals = max_decimals_.value_or(std::max(min_decimals_, decimals_for_speed(step_speed)));
        if (const std::optional<float> value = user_value(round_to_decimals(precise, decimals), range_);
            value && *value != value_) {
            value_ = *value;
            response.mark_changed();
        }
    }
    if (response.drag_stopped) memory.remove<DragValuePrecise>(id);
}

std::string drag_value_explanation(std::string_view value_text) {
    return std::string(value_text) +
           "\nDrag to change the value, or click to type one.\nHold Shift while dragging for finer steps.";
}

}  // namespace veltrane::toolkit
