/*
 * Runs one slider-like control per frame, turning pointer and key input into a new value and
 * painting the result. value_strip claims the rectangle and lets decide pick at most one new
 * value, which it writes through the spec before it derives the text, the accessibility record and
 * the painted positions, so these show the new value in the same frame. The size, the track
 * geometry and the painting share the height from label_band and have to agree on it. Nothing is
 * kept here between calls.
 */
#include "app/views/common/controls/value_strip.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/number_entry/key_step.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

// Drag: a span per 150 points (1500 with Shift); rightward motion counts 0.35 of upward.
constexpr float kDragPointsPerSpan = 150.0f;
constexpr float kFineDragPointsPerSpan = 1500.0f;
constexpr float kSidewaysWeight = 0.35f;
// A disabled region already paints at half strength; the strip goes down to 45 %.
constexpr float kDisabledStripOpacity = 0.9f;

float label_band(const ValueStripSpec& spec) { return spec.label.empty() ? 0.0f : (spec.two_line ? 28.0f : 15.0f); }

std::optional<float> drag_step(toolkit::Ui& ui, const toolkit::Response& response, const ui_kit::ValueScale& range,
                               float value) {
    toolkit::Context& ctx = ui.ctx();
    ctx.output().cursor = toolkit::CursorIcon::ResizeVertical;
    // Measured in the layer's own points, so a strip drawn at twice the size needs twice the
    // screen movement for the same step.
    const toolkit::Vec2 d = layer_drag_delta(ctx, response);
    const float per_span = ctx.input().modifiers().shift ? kFineDragPointsPerSpan : kDragPointsPerSpan;
    // Screen y grows downward, so d.y is subtracted: 15 points up is d.y = −15 and adds 15 / 150 =
    // 0.1 of the span.
    return ui_kit::step_value(range, value, (kSidewaysWeight * d.x - d.y) / per_span);
}

// The new value the pointer and the keys decide this frame, first match wins; none for no change.
std::optional<float> decide(toolkit::Ui& ui, const ValueStripSpec& spec, const toolkit::Response& response,
                            const ui_kit::ValueScale& range, const ScrubTrack& track) {
    std::optional<float> decided;
    // A double click ends the chain even without a usable default, so its second click cannot also
    // make the track jump.
    if (response.double_clicked) {
        if (spec.default_value && std::isfinite(*spec.default_value)) {
            decided = std::clamp(*spec.default_value, range.minimum_f32, range.maximum_f32);
        }
    } else if (track.orientation != TrackOrientation::None && scrub_track_pointer(track, ui, response)) {
        // Once the track has the pointer, drag_step is not tried, even if the scrub reports no
        // change. Otherwise one movement could count twice.
        const ScrubResult scrub = scrub_value_strip(track, ui, response, range, spec.value);
        if (scrub.changed) decided = scrub.value;
    } else if (response.dragged) {
        decided = drag_step(ui, response, range, spec.value);
    }
    toolkit::Context& ctx = ui.ctx();
    if (toolkit::has_focus(ctx, response.id)) {
        toolkit::FocusLockFilter lock;
        lock.horizontal_arrows = true;
        lock.vertical_arrows = true;
        toolkit::set_focus_lock_filter(ctx, response.id, lock);
        // Keys step from the value the pointer has just chosen, so input from both in one frame
        // adds up.
        if (const std::optional<float> stepped = strip_keyboard(ctx, range, decided.value_or(spec.value))) decided = stepped;
    }
    return decided;
}

// Where the value and the reference sit, 0..1; both 0.5 for an unusable range.
std::pair<float, float> positions(const ValueStripSpec& spec, const ui_kit::ValueScale& range) {
    if (!range.valid()) return {0.5f, 0.5f};
    // The middle stays the reference for a range such as 0 to 1: both comparisons below are
    // strict, so zero must lie inside the range and not at an end.
    float reference = 0.5f;
    if (spec.marker) {
        reference = ui_kit::value_to_position(range, *spec.marker);
    } else if (spec.min < 0.0f && 0.0f < spec.max) {
        reference = ui_kit::value_to_position(range, 0.0f);
    }
    return {ui_kit::value_to_position(range, spec.value), reference};
}

}  // namespace

toolkit::Vec2 value_strip_size(const ValueStripSpec& spec) {
    float width = 0.0f;
    if (spec.face) {
        width = spec.face->width;
    } else {
        // For a 40-point knob this gives 48 with a colour and 64 without, the minimum deciding in
        // the second case, as 40 + 22 is just 62.
        width = spec.colour ? std::max(spec.knob_size + 8.0f, 48.0f) : std::max(spec.knob_size + 22.0f, 64.0f);
    }
    return {width, spec.knob_size + label_band(spec) + 6.0f + (spec.extra_row ? 15.0f : 0.0f)};
}

std::optional<float> strip_keyboard(toolkit::Context& ctx, const ui_kit::ValueScale& range, float from) {
    return ui_kit::keyboard_step_value(ctx, range, from);
}

toolkit::Response value_strip(toolkit::Ui& ui, const ValueStripSpec& spec) {
    const ui_kit::ValueScale range = ui_kit::make_value_scale(spec.min, spec.max);
    const bool usable = range.valid();
    // With an unusable range the strip senses hovering alone, so it takes no clicks, drags or
    // focus but is still laid out and painted.
    const toolkit::Sense sense = usable ? toolkit::Sense::click_and_drag() : toolkit::Sense::hover();
    const toolkit::Vec2 size = value_strip_size(spec);
    toolkit::Response response;
    if (spec.id_salt) {
        const toolkit::Rect rect = ui.allocate_space(size);
        response = ui.interact(rect, ui.id().child(*spec.id_salt), sense);
    } else {
        response = ui.allocate_exact_size(size, sense);
    }
    const float band = label_band(spec);
    const ScrubTrack track = spec.face ? scrub_track_geometry(response.rect, band, spec.knob_size, spec.track) : ScrubTrack{};

    if (usable && ui.is_enabled()) {
        const std::optional<float> decided = decide(ui, spec, response, range, track);
        // Compares bits, so a repeated value is no change, while 0.0 and −0.0 count as different.
        // A result that is not finite is dropped.
        if (decided && std::isfinite(*decided) && std::bit_cast<uint32_t>(*decided) != std::bit_cast<uint32_t>(spec.value)) {
            spec.value = *decided;
            response.mark_changed();
        }
    }
    response.has_focus = toolkit::has_focus(ui.ctx(), response.id);

    const std::string text = spec.formatter ? spec.formatter(spec.value) : std::string();
    ui_kit::describe_interaction(ui, response, toolkit::AccessRole::Slider, spec.label);
    if (toolkit::AccessNode* node = ui.ctx().described(response.id)) node->value = text;

    // Input and the accessibility record are dealt with before this return, so an invisible strip
    // skips just the painting.
    if (!ui.is_visible()) return response;
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(ui);
    const auto [position, reference] = positions(spec, range);
    const bool enabled = ui.is_enabled();
    const toolkit::Painter painter = enabled ? ui.painter() : ui.painter().with_opacity(kDisabledStripOpacity);
    // Holds a pointer to the face's paint function inside the spec, so it must not outlive this
    // call.
    StripPainting look{response.rect, theme, spec.label, spec.colour, enabled ? theme.text_muted : theme.text, band,
                       spec.knob_size, position, reference, spec.show_marker, spec.face ? &spec.face->paint : nullptr,
                       response.hovered, response.dragged, response.has_focus, text,
                       spec.text_width.value_or(size.x), spec.two_line, spec.label_size_cap};
    const bool shortened = paint_value_strip(painter, look);
    if (track.orientation != TrackOrientation::None) {
        paint_scrub_track(painter, track, theme, position, spec.show_marker, reference,
                          spec.colour.value_or(theme.accent_strong), response.hovered || response.dragged || response.has_focus);
    }
    if (shortened) toolkit::show_hover_text(ui, response, spec.label);
    return response;
}

}  // namespace veltrane
