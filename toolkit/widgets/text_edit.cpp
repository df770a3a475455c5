#include "toolkit/widgets/text_edit.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "toolkit/text/utf8.h"
#include "toolkit/text_edit/text_edit_input.h"
#include "toolkit/text_edit/text_editor.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/widget_visuals.h"

namespace veltrane::toolkit {
namespace {

// The x of every character edge of a one-line galley of `chars`; a character without a glyph (no font
// holds it) is zero wide.
std::vector<float> char_edges(const Galley& galley, const std::u32string& chars) {
    std::vector<float> edges(chars.size() + 1, 0.0f);
    const std::vector<PlacedGlyph>* glyphs = galley.rows.empty() ? nullptr : &galley.rows.front().glyphs;
    size_t g = 0;
    float x = 0.0f;
    for (size_t i = 0; i < chars.size(); ++i) {
        edges[i] = x;
        if (glyphs != nullptr && g < glyphs->size() && (*glyphs)[g].c == chars[i]) x += (*glyphs)[g++].advance;
    }
    edges[chars.size()] = x;
    return edges;
}

size_t byte_offset(std::string_view text, size_t chars) {
    size_t at = 0;
    for (size_t i = 0; i < chars && at < text.size(); ++i) at += decode_utf8(text, at).length;
    return at;
}

Color32 weak_text_colour(const Style& style) {
    return style.visuals.weak_text_color.value_or(scale_colour(text_color(style), style.visuals.weak_text_alpha));
}

}  // namespace

Response TextEdit::show(Ui& ui) {
    Context& ctx = ui.ctx();
    const Style& style = ui.style();
    const FontId font = font_.value_or(style.text_font(TextStyle::Body));
    const WidgetId id = id_.value_or(ui.take_auto_id());
    const float ppp = ctx.pixels_per_point();
    const auto layout = [&](std::string s, Color32 colour) {
        return ctx.fonts().layout(LayoutJob::simple(std::move(s), font, colour), ppp);
    };

    // Size: the desired width within the space left, tall enough for one row and the margins.
    const float row_height = layout("", {})->size().y;
    float width = desired_width_.value_or(style.spacing.text_edit_width);
    if (const float available = ui.available_size().x; std::isfinite(available)) width = std::min(width, available);
    width = std::max(width, margin_.left + margin_.right);
    const float height = std::max(style.spacing.interact_size.y, row_height + margin_.top + margin_.bottom);
    const Rect rect = ui.allocate_space({width, height});
    // A focused edit types its spaces (as text events): their key presses must not click it.
    if (has_focus(ctx, id)) {
        ctx.input().consume_key(Modifiers::none(), Key::Space);
        ctx.input().consume_key(Modifiers::with_shift(), Key::Space);
    }
    Response response = ui.interact(rect, id, Sense::click_and_drag());
    const bool editable = editable_ && ui.is_enabled();
    if (response.is_pointer_button_down_on && !response.has_focus) {
        request_focus(ctx, id);
        response.has_focus = true;
        response.gained_focus = true;
    }
    const bool focused = has_focus(ctx, id);
    const Rect inner{{rect.min.x + margin_.left, rect.min.y + margin_.top},
                     {rect.max.x - margin_.right, rect.max.y - margin_.bottom}};

    TextEditState state = TextEditState::load_or_fresh(ctx.memory(), id);
    const std::string previous_text = text_;
    const auto shown_text = [&] { return masked_ ? masked_text(to_utf32(text_).size()) : text_; };
    if (focused) {
        TextEditor editor(text_, state, masked_);
        const size_t cursor_before = state.cursor();
        const CharRange selection_before = state.selection();
        const std::string shown_before = shown_text();
        editor.set_char_edges(char_edges(*layout(shown_before, text_color(style)), to_utf32(shown_before)));
        const PointerState& pointer = ctx.input().pointer();
        const auto line_x = [&](Vec2 pos) { return pos.x - inner.min.x + state.scroll_x(); };
        const bool pressed_here = pointer.primary_pressed() && (response.is_pointer_button_down_on || response.clicked);
        if (response.triple_clicked) {
            editor.select_all();
        } else if (response.double_clicked && response.interact_pointer_pos) {
            editor.select_word_at(line_x(*response.interact_pointer_pos));
        } else if (pressed_here && response.interact_pointer_pos) {
            editor.press_at(line_x(*response.interact_pointer_pos), ctx.input().modifiers().shift);
        }
        if (response.dragged && pointer.latest_pos) editor.drag_to(line_x(*pointer.latest_pos));
        TextEditInput input = apply_text_edit_input(ctx.input(), editor, editable);
        if (!input.copied.empty()) ctx.output().copied_text = std::move(input.copied);
        editor.finish();
        if (editor.changed()) response.mark_changed();
        if (editor.changed() || state.cursor() != cursor_before || state.selection() != selection_before) {
            state.set_cursor_moved_at(ctx.input().time());
        }
        if (response.gained_focus) state.set_cursor_moved_at(ctx.input().time());
        // Enter ends the editing; its press stays for the caller (a dialog's default button, a search).
        if (ctx.input().key_pressed(Key::Enter)) {
            surrender_focus(ctx, id);
        } else {
            set_focus_lock_filter(ctx, id, FocusLockFilter{false, true, true, false});
        }
    } else {
        state.set_preedit({});
    }
    const bool editing = has_focus(ctx, id);
    if (focused || ctx.memory().find<TextEditState>(id) != nullptr) state.store(ctx.memory(), id);

    // What is shown: the text (or its bullets) with the pre-edit spliced in at the cursor.
    std::string shown = shown_text();
    const std::u32string shown_chars_without_preedit = to_utf32(shown);
    const size_t cursor = std::min(state.cursor(), shown_chars_without_preedit.size());
    const size_t preedit_chars = editing ? to_utf32(state.preedit()).size() : 0;
    if (preedit_chars > 0) shown.insert(byte_offset(shown, cursor), state.preedit());
    const Color32 colour = text_color(style);
    const auto galley = layout(shown, colour);
    const std::vector<float> edges = char_edges(*galley, to_utf32(shown));

    // Keep the cursor (after any pre-edit) in view.
    const float cursor_x = edges[cursor + preedit_chars];
    float scroll = std::clamp(state.scroll_x(), 0.0f, std::max(0.0f, edges.back() - inner.width()));
    if (cursor_x - scroll > inner.width()) scroll = cursor_x - inner.width();
    if (cursor_x < scroll) scroll = cursor_x;
    if (scroll != state.scroll_x()) {
        state.set_scroll_x(scroll);
        if (ctx.memory().find<TextEditState>(id) != nullptr) state.store(ctx.memory(), id);
    }
    const float text_left = inner.min.x - scroll;
    const float text_top = (inner.min.y + inner.max.y - galley->size().y) / 2.0f;
    const Rect cursor_rect{{text_left + cursor_x, text_top}, {text_left + cursor_x + 1.0f, text_top + row_height}};

    if (ui.is_visible()) {
        const Painter painter = ui.painter();
        const Visuals& visuals = style.visuals;
        if (frame_) {
            const WidgetVisuals& look = response.hovered ? visuals.widgets.hovered : visuals.widgets.inactive;
            painter.rect_filled(rect, look.corner_radius, visuals.text_edit_bg_color.value_or(visuals.extreme_bg_color));
            painter.rect_stroke(rect, look.corner_radius, editing ? visuals.selection.stroke : look.bg_stroke,
                                StrokeKind::Inside);
        }
        const Painter text_painter = painter.with_clip_rect({{inner.min.x, rect.min.y}, {inner.max.x, rect.max.y}});
        const CharRange selection = state.selection();
        if (editing && !selection.empty() && selection.end < edges.size()) {
            text_painter.rect_filled({{text_left + edges[selection.start], text_top},
                                      {text_left + edges[selection.end], text_top + row_height}},
                                     {}, visuals.selection.bg_fill);
        }
        if (shown.empty() && !hint_.empty()) {
            text_painter.galley({inner.min.x, text_top}, layout(hint_, hint_color_.value_or(weak_text_colour(style))));
        } else {
            text_painter.galley({text_left, text_top}, galley);
        }
        if (preedit_chars > 0) {
            const float y = text_top + row_height - 1.0f;
            text_painter.line_segment({text_left + edges[cursor], y}, {text_left + cursor_x, y}, Stroke{1.0f, colour});
        }
        if (editing && editable) {
            const TextCursorStyle& caret = visuals.text_cursor;
            bool on = true;
            if (caret.blink && caret.on_duration > 0.0f && caret.off_duration > 0.0f) {
                const double period = double(caret.on_duration) + double(caret.off_duration);
                const double phase = std::fmod(std::max(0.0, ctx.input().time() - state.cursor_moved_at()), period);
                on = phase < caret.on_duration;
                const double wait = on ? caret.on_duration - phase : period - phase;
                ctx.request_repaint_after(std::chrono::duration_cast<RepaintDelay>(std::chrono::duration<double>(wait)));
            }
            if (on) {
                text_painter.line_segment(cursor_rect.min, {cursor_rect.min.x, cursor_rect.max.y}, caret.stroke);
            }
        }
    }
    // The input method's window goes beside the cursor; the shell turns text input on while one is asked for.
    if (editing && editable) ctx.output().ime = ImeArea{rect, cursor_rect};

    const AccessRole role = masked_ ? AccessRole::PasswordInput : AccessRole::TextInput;
    AccessNode node;
    node.id = id;
    node.role = role;
    node.label = hint_;
    node.enabled = ui.is_enabled();
    if (!masked_) node.value = text_;
    ctx.describe(std::move(node));
    if (auto event = text_edit_access_event(response, masked_, hint_, previous_text, text_, hint_)) {
        event->enabled = ui.is_enabled();
        ctx.report(std::move(*event));
    }
    return response;
}

std::optional<AccessEvent> text_edit_access_event(const Response& response, bool masked, std::string label,
                                                  std::string previous_text, std::string new_text,
                                                  std::string hint) {
    AccessEvent event;
    event.id = response.id;
    event.role = masked ? AccessRole::PasswordInput : AccessRole::TextInput;
    event.label = std::move(label);
    event.enabled = response.enabled;
    event.hint = std::move(hint);
    if (response.changed) {
        event.kind = AccessEventKind::TextEdited;
    } else if (response.gained_focus) {
        event.kind = AccessEventKind::FocusGained;
    } else if (response.clicked) {
        event.kind = AccessEventKind::Clicked;
    } else {
        return std::nullopt;
    }
    if (!masked) {
        event.previous_text = std::move(previous_text);
        event.new_text = std::move(new_text);
    }
    return event;
}

}  // namespace veltrane::toolkit
