/*
 * Lays out a slider for one float, applies its input and hands it to a painter. show_number_drag
 * builds the scale, reserves the rect and derives the track; slider_pointer_handler then proposes
 * a result, and slider_key_step may step on from it while the slider has focus. The value is
 * written at one place after both, so the accessibility report and the painting that follow
 * already show this frame's change. An invalid scale keeps its space and is still painted, but its
 * value is never edited.
 */
#include "ui_kit/number_entry/number_slider.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/number_entry/key_step.h"
#include "ui_kit/number_entry/slider_looks.h"

namespace veltrane::ui_kit {
namespace {

constexpr float kStandardMinWidth = 96.0f;
// Two insets of 6 and 42 points of value text leave a 22-point track at this width, just above
// kMinTrackWidth.
constexpr float kCompactMinWidth = 76.0f;
constexpr float kStandardHeight = 38.0f;
constexpr float kCompactHeight = 28.0f;
constexpr float kMinTrackWidth = 20.0f;
// Points of horizontal motion over the compact value text that move the value by one span.
constexpr double kValueTextDragPoints = 500.0;
constexpr double kFineDragFactor = 0.15;

// Rectangles are placed on a 1/32-pixel grid.
float on_grid(float points, float pixels_per_point) {
    // At 2 pixels per point the grid has 64 places per point: 10.01 becomes 641 / 64 = 10.015625.
    const float grid = 32.0f * pixels_per_point;
    return std::round(points * grid) / grid;
}

// Corners are rounded rather than the size, so two rects sharing an edge coordinate still meet
// after rounding.
toolkit::Rect on_grid(const toolkit::Rect& rect, float ppp) {
    return {{on_grid(rect.min.x, ppp), on_grid(rect.min.y, ppp)}, {on_grid(rect.max.x, ppp), on_grid(rect.max.y, ppp)}};
}

std::optional<float> taken_position(const ValueScale& scale, float pointer_x, float track_left, float track_width) {
    // std::clamp lets NaN through, so it has to be stopped before the position is computed.
    if (std::isnan(pointer_x)) return std::nullopt;
    // With the track starting at 16 and 200 wide, a pointer at 66 gives 0.25 and one at 300 is
    // held at 1.
    const double t = std::clamp((static_cast<double>(pointer_x) - track_left) / track_width, 0.0, 1.0);
    return position_to_value(scale, t);
}

// A value equal to the stored one still counts as changed here; show_number_drag compares the two
// before it writes or marks anything.
SliderResult changed_to(std::optional<float> value, float unchanged) {
    return value ? SliderResult{true, *value} : SliderResult{false, unchanged};
}

// Compares representations, not numbers: 0.0 and -0.0 differ, and a NaN equals itself when its
// bits match.
bool same_bits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

}  // namespace

SliderResult slider_pointer_handler(const NumberSliderSpec& spec, toolkit::Ui& ui, const toolkit::Response& response,
                                    const ValueScale& scale, float track_left, float track_width) {
    const float stored = spec.value;
    // Tested first, so a double click never falls through to the click branch and moves the value
    // to the pointer. Without a finite default it changes nothing.
    if (response.double_clicked) {
        if (!spec.default_value || !std::isfinite(*spec.default_value)) return {false, stored};
        // A default outside the range lands on the nearer end: 2 on a 0 to 1 scale gives 1.
        return {true, std::clamp(*spec.default_value, scale.minimum_f32, scale.maximum_f32)};
    }
    const bool compact = spec.compact_colour.has_value();
    // The start of the press decides, not the present pointer position, so a drag begun on the
    // track keeps following the track when it crosses the value text.
    if (compact && press_started_right_of(ui.ctx(), track_left, track_width)) {
        if (!response.dragged) return {false, stored};
        // Motion over the text is relative: 50 points ask for 50 / 500 = 0.1 span, whatever the
        // track's width.
        return changed_to(step_value(scale, stored, response.drag_delta.x / kValueTextDragPoints), stored);
    }
    const std::optional<toolkit::Vec2> pointer = response.interact_pointer_pos;
    if (response.dragged) {
        // With Shift the drag is relative too, at 0.15 of the track's rate: 20 points on a
        // 200-point track ask for 0.015 span. Without Shift the value goes to the pointer's place.
        if (ui.ctx().input().modifiers().shift) {
            return changed_to(step_value(scale, stored, response.drag_delta.x / track_width * kFineDragFactor), stored);
        }
        if (pointer) return changed_to(taken_position(scale, pointer->x, track_left, track_width), stored);
        return {false, stored};
    }
    if (response.clicked && pointer) {
        const float track_right = track_left + track_width;
        // Repeats the value-text test with the pointer's own position, because
        // press_started_right_of answers false when no press origin is recorded.
        if (compact && pointer->x > track_right + kSliderTrackInset) return {false, stored};
        return changed_to(taken_position(scale, pointer->x, track_left, track_width), stored);
    }
    return {false, stored};
}

SliderResult slider_key_step(const NumberSliderSpec& spec, toolkit::Ui& ui, const toolkit::Response& response,
                             const ValueScale& scale, SliderResult pointer) {
    toolkit::Context& ctx = ui.ctx();
    toolkit::FocusLockFilter lock;
    // Claims both arrow axes for the slider; otherwise the toolkit could use the arrows to move
    // focus to another widget.
    lock.horizontal_arrows = true;
    lock.vertical_arrows = true;
    toolkit::set_focus_lock_filter(ctx, response.id, lock);
    // Starting from the pointer's fresh value lets a drag and a key press in the same frame both
    // count.
    const float from = pointer.changed ? pointer.value : spec.value;
    const std::optional<float> stepped = keyboard_step_value(ctx, scale, from);
    return stepped ? SliderResult{true, *stepped} : pointer;
}

toolkit::Response show_number_drag(toolkit::Ui& ui, const NumberSliderSpec& spec) {
    toolkit::Context& ctx = ui.ctx();
    const toolkit::WidgetId id = ui.id().child_number(spec.id_salt);
    const ValueScale scale = make_value_scale(spec.minimum, spec.maximum);
    const bool valid = scale.valid();
    const bool compact = spec.compact_colour.has_value();

    const float min_width = compact ? kCompactMinWidth : kStandardMinWidth;
    const float available = ui.available_size().x;
    // The width is capped by the available space but never falls below the look's minimum: a
    // compact slider asked for 300 in a space of 50 becomes 76 and reaches past the space.
    const float width = std::min(std::max(spec.width.value_or(available), min_width), std::max(min_width, available));
    const float height = compact || spec.ruler_colours ? kCompactHeight : kStandardHeight;
    const toolkit::Rect rect = on_grid(ui.allocate_space({width, height}), ctx.pixels_per_point());
    // With an invalid scale only hovering is sensed, so the tooltip can still appear.
    toolkit::Response response =
        ui.interact(rect, id, valid ? toolkit::Sense::click_and_drag() : toolkit::Sense::hover());

    const float track_left = rect.min.x + kSliderTrackInset;
    // The floor keeps track_width positive for the divisions in slider_pointer_handler. The
    // compact and ruler painters work out their track from the rect with the same insets, so a
    // change here must be made there too.
    const float track_right = std::max(rect.max.x - kSliderTrackInset - (compact ? kCompactTextWidth : 0.0f),
                                       track_left + kMinTrackWidth);
    const float track_width = track_right - track_left;

    if (valid && ui.is_enabled()) {
        if (response.clicked || response.drag_started) toolkit::request_focus(ctx, id);
        SliderResult result = slider_pointer_handler(spec, ui, response, scale, track_left, track_width);
        if (toolkit::has_focus(ctx, id)) result = slider_key_step(spec, ui, response, scale, result);
        // Non-finite results are dropped, and an unchanged value is not marked: pressing End at
        // the maximum reports no change.
        if (result.changed && std::isfinite(result.value) && !same_bits(result.value, spec.value)) {
            spec.value = result.value;
            response.mark_changed();
        }
    }
    // A slider whose range turns invalid must not go on holding the keyboard. The response's focus
    // flag is refreshed afterwards because the painters read it.
    if (!valid) toolkit::surrender_focus(ctx, id);
    response.has_focus = toolkit::has_focus(ctx, id);

    const double shown = shown_slider_value(spec.value, valid ? std::optional<ValueScale>(scale) : std::nullopt);
    report_slider_info(ui, response, ui.is_enabled(), shown, spec.label);

    // An invalid scale draws the standard look's thumb in the middle, the others' at the left end.
    const float position = valid ? value_to_position(scale, spec.value) : 0.0f;
    // Only painting depends on visibility; input and the accessibility report are already done.
    if (ui.is_visible()) {
        const std::string text = format_slider_value(spec.value, spec.decimals, spec.unit, spec.is_signed, spec.formatter);
        if (compact) {
            const bool has_default = spec.default_value.has_value();
            const CompactLook look{has_default,
                                   has_default && valid ? value_to_position(scale, *spec.default_value) : 0.0f,
                                   *spec.compact_colour, position, spec.is_signed};
            paint_slider_compact(ui, rect, response, look, text);
        } else if (spec.ruler_colours) {
            paint_slider_ruler(ui, rect, *spec.ruler_colours, position, response);
        } else {
            const StandardLook look{track_left, track_width, valid ? position : 0.5f,
                                    spec.default_value ? std::optional<float>(valid ? value_to_position(scale, *spec.default_value) : 0.5f) : std::nullopt,
                                    valid ? signed_zero_position(scale, spec.is_signed) : 0.5f, spec.is_signed};
            paint_slider_standard(ui, rect, response, look, spec.label, text);
        }
    }
    if (compact || spec.ruler_colours) {
        if (response.hovered || response.dragged) ctx.output().cursor = toolkit::CursorIcon::ResizeHorizontal;
    }
    // The compact look paints no label, so the hover text carries it.
    if (compact) toolkit::show_hover_text(ui, response, spec.label);
    return response;
}

}  // namespace veltrane::ui_kit
