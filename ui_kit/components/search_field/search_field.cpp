/*
 * Runs the search field one frame at a time, in an order that matters: Escape is taken first, the
 * layout follows from the text that is left, the text edit runs, and only then come the clear
 * button, the magnifier's click area, the painting and the accessibility description. Escape and
 * the clear button both empty the text through clear_text_with_undo and set the output's cleared
 * flag, from which the change mark and the access event are made. The composition flag, the edit
 * state and the focus transition live in the context under ids derived from the field's id, so
 * fields in one region need different id_source values.
 */
#include "ui_kit/components/search_field/search_field.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <variant>

#include "toolkit/text/font_definitions.h"
#include "toolkit/text_edit/text_edit_state.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/widgets/text_edit.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {

using toolkit::Context;
using toolkit::Rect;
using toolkit::Ui;
using toolkit::WidgetId;

namespace {

constexpr float kDefaultWidth = 280.0f;
// Wide enough for both the magnifier and the clear button. A narrower region can still force the
// field down to 24 points, which is why the layout checks its own thresholds.
constexpr float kMinWidth = 72.0f;
// Must equal the size paint_field_badge lays its text out with, or the reserved room no longer
// fits the badge.
constexpr float kBadgeTextSize = 10.5f;

// Whether the input counts as focused for Escape, and whether an input-method composition owns it.
struct CompositionGuard {
    bool focused = false;
    bool ime_active = false;
};

// Reads the frame's events twice: first for a Tab or a pointer press, which ends the guard for
// this frame, then for input-method events. The outcome is stored for the next frame, so this has
// to run once in each frame of the field.
CompositionGuard guard_composition(Context& ctx, WidgetId input_id) {
    const WidgetId composition_id = input_id.child("ime-composition");
    bool interrupted = false;
    bool ime_event = false;
    for (const toolkit::Event& event : ctx.input().events()) {
        if (const auto* key = std::get_if<toolkit::KeyEvent>(&event)) {
            interrupted |= key->pressed && key->key == toolkit::Key::Tab;
        } else if (const auto* button = std::get_if<toolkit::PointerButtonEvent>(&event)) {
            interrupted |= button->pressed;
        }
    }
    CompositionGuard guard;
    if (!interrupted) {
        // The input also counts as focused when nothing holds focus now but the input held it in
        // the last pass; otherwise an Escape arriving at that moment would be ignored.
        guard.focused = toolkit::has_focus(ctx, input_id) ||
                        (!toolkit::focused_id(ctx) && toolkit::focused_id_last_pass(ctx) == input_id);
    }
    bool composing = false;
    if (guard.focused) {
        composing = ctx.memory().read_or_default<bool>(composition_id);
        const bool was_composing = composing;
        for (const toolkit::Event& event : ctx.input().events()) {
            if (const auto* ime = std::get_if<toolkit::ImeEvent>(&event)) {
                ime_event = true;
                // The last event decides: a pre-edit with text means composing, while an empty
                // pre-edit or another kind ends it.
                composing = ime->kind == toolkit::ImeEvent::Kind::Preedit && !ime->text.empty();
            }
        }
        // The flag from before this frame's events counts too, so an Escape arriving together with
        // the event that ends a composition still belongs to the input method.
        guard.ime_active = was_composing || ime_event;
    }
    // Written without focus as well, as false, so that an old composition cannot block Escape when
    // the focus returns.
    ctx.memory().write<bool>(composition_id, composing);
    return guard;
}

toolkit::FontId badge_font() { return {kBadgeTextSize, toolkit::proportional_family()}; }

// Escape, handled before the input runs so that the input never sees an Escape taken here: a composition
// keeps it, else it clears the text and then leaves the field. Returns whether it cleared the text.
bool take_search_escape(Ui& region, WidgetId input_id, std::string& text) {
    Context& ctx = region.ctx();
    // Comes before the enabled check so that the stored composition flag stays current in a
    // disabled region too.
    const CompositionGuard guard = guard_composition(ctx, input_id);
    if (!guard.focused || !region.is_enabled()) return false;
    if (guard.ime_active) {
        // The key is only looked at, not consumed, so it stays available to the input method;
        // asking for focus keeps the field from losing it to that Escape.
        if (ctx.input().key_pressed(toolkit::Key::Escape)) toolkit::request_focus(ctx, input_id);
        return false;
    }
    if (ctx.input().consume_key(toolkit::Modifiers::none(), toolkit::Key::Escape) == 0) return false;
    // With "reverb" in the field the first Escape clears and the second arrives here and leaves.
    // Nothing was cleared then, hence false.
    if (text.empty()) {
        toolkit::surrender_focus(ctx, input_id);
        return false;
    }
    clear_text_with_undo(region, input_id, text);
    toolkit::request_focus(ctx, input_id);
    return true;
}

void paint_search_clear_button(const toolkit::Painter& painter, const KitTheme& theme, const Rect& rect,
                               const toolkit::Response& clear) {
    const toolkit::Vec2 centre = (rect.min + rect.max) * 0.5f;
    // Keyboard focus gets the same disc as hovering plus a ring, while the cross brightens only
    // under the pointer.
    if (clear.hovered || clear.has_focus) painter.circle_filled(centre, 8.5f, theme.hover_fill);
    if (clear.has_focus) painter.circle_stroke(centre, 8.5f, {1.25f, theme.accent});
    paint_icon(IconId::Close, painter, centred_rect(centre, {12.0f, 12.0f}),
               clear.hovered ? theme.text : theme.text_muted);
}

// The clear button at the field's right end; returns whether it emptied the text.
bool show_search_clear_button(Ui& region, const toolkit::Painter& painter, const KitTheme& theme, const Rect& field,
                              WidgetId field_id, WidgetId input_id, std::string& text, const std::string& clear_label) {
    Context& ctx = region.ctx();
    const bool enabled = region.is_enabled();
    // Covers 24 to 4 points from the field's right edge, inside the 28 the layout reserves. In a
    // field 280 wide that is 256 to 276.
    const Rect rect = centred_rect({field.max.x - 14.0f, (field.min.y + field.max.y) * 0.5f}, {20.0f, 20.0f});
    const toolkit::Response clear = region.interact(rect, field_id.child("clear"), toolkit::Sense::clicks());
    toolkit::AccessNode node;
    node.id = clear.id;
    node.role = toolkit::AccessRole::Button;
    node.label = clear_label;
    node.enabled = enabled;
    ctx.describe(std::move(node));
    const bool cleared = clear.clicked && enabled;
    if (cleared) {
        clear_text_with_undo(region, input_id, text);
        toolkit::request_focus(ctx, input_id);
        // The input has already run with the old text in this frame, so another frame is needed to
        // show the empty field.
        ctx.request_repaint();
    }
    // Only the painting is skipped when out of view; the button has already been described and its
    // click handled.
    if (region.is_visible() && toolkit::rects_intersect(rect, region.clip_rect())) {
        paint_search_clear_button(painter, theme, rect, clear);
    }
    toolkit::show_tooltip_ui(region, clear, [&](Ui& tip) { toolkit::Label(clear_label).show(tip); });
    return cleared;
}

// The query's accessible label, the event of a text the field emptied itself, and the focus lock that
// keeps the arrows and Escape with the focused input.
void describe_search_field(Context& ctx, const SearchFieldOptions& options, WidgetId input_id,
                           SearchFieldOutput& out, const std::string& text_at_start, bool enabled) {
    const std::string& text = *options.text;
    const std::string label = options.accessible_label.value_or(options.placeholder);
    // The text was emptied outside the text edit, so its own response does not cover this change;
    // it is marked and reported here against the text from the start of the frame.
    if (out.cleared) {
        out.response.mark_changed();
        if (auto event = toolkit::text_edit_access_event(out.response, false, label, text_at_start, text,
                                                         options.placeholder)) {
            event->enabled = enabled;
            ctx.report(std::move(*event));
        }
    }
    if (enabled && toolkit::has_focus(ctx, input_id)) {
        // Tab is left out of the lock so that it still moves on, to the clear button or the next
        // control.
        toolkit::set_focus_lock_filter(ctx, input_id, {.tab = false, .horizontal_arrows = true,
                                                       .vertical_arrows = true, .escape = true});
    }
    // Runs after the input has described itself, so the label set here replaces the one in its
    // node.
    if (toolkit::AccessNode* node = ctx.described(input_id)) {
        node->label = label;
        node->description.clear();
    }
}

}  // namespace

float fit_width(float available, float desired, float minimum) {
    float limit = available;
    // A NaN width is not finite either and takes the second branch, as endless space does.
    if (std::isfinite(limit)) {
        limit = std::fmax(limit, 24.0f);
        // Without this a NaN request would drop out below and give the minimum instead of the
        // whole space.
        if (!std::isfinite(desired)) desired = limit;
    } else {
        limit = std::isfinite(desired) ? std::fmax(minimum, desired) : std::fmax(minimum, 240.0f);
    }
    // fmin and fmax hand back the other operand for a NaN one, which is the rule wanted here.
    return std::fmin(limit, std::fmax(std::fmin(minimum, limit), desired));
}

float fit_control_width(const Ui& region, float desired, float minimum) {
    return fit_width(region.available_size().x, desired, minimum);
}

SearchFieldLayout search_field_layout(const Rect& field, bool has_text, std::optional<float> badge_text_width) {
    const float width = field.width();
    SearchFieldLayout layout;
    layout.clear_button = has_text && width >= kSearchClearMinWidth;
    layout.magnifier = width >= kSearchMagnifierMinWidth;
    // The clear button takes precedence over the badge, which is not painted beside text. Focus
    // plays no part here, so the query's area does not shift when focusing hides the badge.
    if (layout.clear_button) layout.right_reserve = 28.0f;
    else if (badge_text_width) layout.right_reserve = std::max(*badge_text_width + 10.0f, 20.0f) + 12.0f;
    else layout.right_reserve = 8.0f;
    // Keeping left at least 24 points before the right edge guarantees room for the minimum text
    // width computed next. A field of 24, the least fit_width gives, starts its text at 0 instead
    // of 4.
    const float left = std::min(field.min.x + (layout.magnifier ? 28.0f : 4.0f), field.max.x - 24.0f);
    const float right = std::min(field.max.x, std::max(left + 24.0f, field.max.x - layout.right_reserve));
    layout.text = {{left, field.min.y}, {right, field.max.y}};
    return layout;
}

void clear_text_with_undo(Ui& region, WidgetId input_id, std::string& text) {
    toolkit::Memory& memory = region.ctx().memory();
    toolkit::TextEditState state = toolkit::TextEditState::load_or_fresh(memory, input_id);
    // The edit state under the input's id carries the undo history, so it must be stored back
    // after the clearing for the input's next run to find it.
    state.clear_with_undo(text);
    state.store(memory, input_id);
}

SearchFieldOutput search_field_input(Ui& region, const SearchFieldOptions& options) {
    assert(options.text != nullptr);
    std::string& text = *options.text;
    Context& ctx = region.ctx();
    const KitTheme theme = theme_for_ui(region);
    const WidgetId field_id = region.id().child_number(options.id_source);
    const WidgetId input_id = field_id.child("input");
    // Unlike other controls the search field keeps its rounding with square window corners.
    const ControlMetrics metrics = control_metrics(options.size_class, theme, false);
    const float width = fit_control_width(region, options.width.value_or(kDefaultWidth), kMinWidth);
    const bool enabled = region.is_enabled();
    // Copied before Escape can empty the text, because the access event needs the previous
    // content.
    const std::string text_at_start = text;
    SearchFieldOutput out;
    out.cleared = take_search_escape(region, input_id, text);

    const Rect field = Rect::from_min_size(region.available_rect().min, {width, metrics.height});
    const toolkit::Painter painter = region.painter();
    std::optional<float> badge_text_width;
    if (options.suffix) badge_text_width = painter.layout_no_wrap(*options.suffix, badge_font(), {})->size().x;
    // Sees the text after Escape but before this frame's typing, so the clear button appears one
    // frame after the first character.
    const SearchFieldLayout layout = search_field_layout(field, !text.empty(), badge_text_width);
    const FieldFrameSlots slots = reserve_field_frame_slots(painter);

    Ui edit_region = region.child(layout.text, toolkit::Layout::centered_and_justified(toolkit::Direction::LeftToRight),
                                  std::to_string(field_id.value()) + "edit");
    out.response = toolkit::TextEdit(text)
                       .id(input_id)
                       .font({metrics.text_size, toolkit::proportional_family()})
                       .desired_width(layout.text.width())
                       .hint_text(options.placeholder, theme.text_muted)
                       .margin({})
                       .frame(false)
                       .editable(enabled)
                       .show(edit_region);
    // The edit region covers only the text area; the cursor has to move past the whole field.
    region.advance_cursor_after_rect(field);
    if (layout.clear_button &&
        show_search_clear_button(region, painter, theme, field, field_id, input_id, text, options.clear_label)) {
        out.cleared = true;
    }

    // Everything left of the query, 28 points with the magnifier and normally 4 without, passes a
    // click on to the input.
    const Rect lead{field.min, {layout.text.min.x, field.max.y}};
    const toolkit::Response lead_response = region.interact(lead, field_id.child("lead"), toolkit::Sense{true, false, false});
    if (lead_response.clicked && enabled) toolkit::request_focus(ctx, input_id);

    if (region.is_visible() && toolkit::rects_intersect(field, region.clip_rect())) {
        // Also requires the window to have focus, so the accent fades while another window is
        // active although the input keeps its focus.
        const bool focused = toolkit::has_focus(ctx, input_id) && toolkit::window_has_focus(ctx);
        const float t = animate(ctx, field_id.child("focus"), focused ? 1.0f : 0.0f, kFocusDuration,
                                Easing::EaseOutCubic, theme.reduce_motion, true)
                            .value;
        // The badge follows focused and disappears at once, while the colours glide with t. The
        // text is checked again because typing or the clear button may have changed it since the
        // layout.
        paint_field_frame(region, field, metrics.corner_radius, theme, focused, t, slots, layout.magnifier,
                          !text.empty(), width, options.suffix);
    }
    // Comes last because it needs the input's node and response and the final cleared flag.
    describe_search_field(ctx, options, input_id, out, text_at_start, enabled);
    return out;
}

}  // namespace veltrane::ui_kit
