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

// Lays out one row of the edit's text in its font.
struct EditRowLayout {
    Context& ctx;
    FontId font;
    float ppp;

    std::shared_ptr<const Galley> operator()(std::string text, Color32 colour) const {
        return ctx.fonts().layout(LayoutJob::simple(std::move(text), font, colour), ppp);
    }
};

// The text as shown: itself, or a bullet per character.
std::string edit_shown_text(const std::string& text, bool masked) {
    return masked ? masked_text(to_utf32(text).size()) : text;
}

// The desired width within the space left, tall enough for one row and the margins.
Vec2 edit_size(const Ui& ui, std::optional<float> desired_width, const Margin& margin, float row_height) {
    const Style& style = ui.style();
    float width = desired_width.value_or(style.spacing.text_edit_width);
    if (const float available = ui.available_size().x; std::isfinite(available)) width = std::min(width, available);
    width = std::max(width, margin.left + margin.right);
    const float height = std::max(style.spacing.interact_size.y, row_height + margin.top + margin.bottom);
    return {width, height};
}

// The edit's response; a press on it focuses it.
Response interact_with_edit(Ui& ui, const Rect& rect, WidgetId id) {
    Context& ctx = ui.ctx();
    // A focused edit types its spaces (as text events): their key presses must not click it.
    if (has_focus(ctx, id)) {
        ctx.input().consume_key(Modifiers::none(), Key::Space);
        ctx.input().consume_key(Modifiers::with_shift(), Key::Space);
    }
    Response response = ui.interact(rect, id, Sense::click_and_drag());
    if (response.is_pointer_button_down_on && !response.has_focus) {
        request_focus(ctx, id);
        response.has_focus = true;
        response.gained_focus = true;
    }
    return response;
}

// Clicks, double and triple clicks and drags place the cursor and select.
void follow_edit_pointer(Context& ctx, TextEditor& editor, const Response& response, float inner_left,
                         float scroll_x) {
    const PointerState& pointer = ctx.input().pointer();
    const auto line_x = [&](Vec2 pos) { return pos.x - inner_left + scroll_x; };
    const bool pressed_here = pointer.primary_pressed() && (response.is_pointer_button_down_on || response.clicked);
    if (response.triple_clicked) {
        editor.select_all();
    } else if (response.double_clicked && response.interact_pointer_pos) {
        editor.select_word_at(line_x(*response.interact_pointer_pos));
    } else if (pressed_here && response.interact_pointer_pos) {
        editor.press_at(line_x(*response.interact_pointer_pos), ctx.input().modifiers().shift);
    }
    if (response.dragged && pointer.latest_pos) editor.drag_to(line_x(*pointer.latest_pos));
}

// Keys, typed text and the clipboard edit the text; the caret's blink starts again whenever the text, the
// cursor or the selection changed or the focus just came.
void apply_edit_keys(Context& ctx, TextEditor& editor, TextEditState& state, Response& response, bool editable,
                     size_t cursor_before, CharRange selection_before) {
    TextEditInput input = apply_text_edit_input(ctx.input(), editor, editable);
    if (!input.copied.empty()) ctx.output().copied_text = std::move(input.copied);
    editor.finish();
    if (editor.changed()) response.mark_changed();
    if (editor.changed() || state.cursor() != cursor_before || state.selection() != selection_before) {
        state.set_cursor_moved_at(ctx.input().time());
    }
    if (response.gained_focus) state.set_cursor_moved_at(ctx.input().time());
}

// Enter ends the editing; its press stays for the caller (a dialog's default button, a search).
void end_edit_on_enter(Context& ctx, WidgetId id) {
    if (ctx.input().key_pressed(Key::Enter)) {
        surrender_focus(ctx, id);
    } else {
        set_focus_lock_filter(ctx, id, FocusLockFilter{false, true, true, false});
    }
}

// What the edit shows this frame: the row laid out, then placed in the inner rectangle.
struct EditView {
    std::string shown;  // the text or its bullets, with the pre-edit spliced in at the cursor
    size_t cursor = 0;  // in characters, before the pre-edit
    size_t preedit_chars = 0;
    Color32 colour;
    std::shared_ptr<const Galley> galley;
    std::vector<float> edges;  // every character edge of the shown row
    float cursor_x = 0.0f;     // after any pre-edit
    float row_height = 0.0f;
    // Placed:
    float text_left = 0.0f;
    float text_top = 0.0f;
    Rect cursor_rect;
};

EditView lay_out_edit_row(std::string shown, const TextEditState& state, bool editing, const EditRowLayout& layout,
                          Color32 colour, float row_height) {
    EditView view;
    view.cursor = std::min(state.cursor(), to_utf32(shown).size());
    view.preedit_chars = editing ? to_utf32(state.preedit()).size() : 0;
    if (view.preedit_chars > 0) shown.insert(byte_offset(shown, view.cursor), state.preedit());
    view.shown = std::move(shown);
    view.colour = colour;
    view.galley = layout(view.shown, colour);
    view.edges = char_edges(*view.galley, to_utf32(view.shown));
    view.cursor_x = view.edges[view.cursor + view.preedit_chars];
    view.row_height = row_height;
    return view;
}

// The scroll that keeps the cursor (after any pre-edit) in view, starting from the last one.
float scroll_to_cursor(const EditView& view, float scroll_x, float inner_width) {
    float scroll = std::clamp(scroll_x, 0.0f, std::max(0.0f, view.edges.back() - inner_width));
    if (view.cursor_x - scroll > inner_width) scroll = view.cursor_x - inner_width;
    if (view.cursor_x < scroll) scroll = view.cursor_x;
    return scroll;
}

// The row scrolled left by `scroll`, centred in the inner rectangle's height.
void place_edit_row(EditView& view, const Rect& inner, float scroll) {
    view.text_left = inner.min.x - scroll;
    view.text_top = (inner.min.y + inner.max.y - view.galley->size().y) / 2.0f;
    view.cursor_rect = {{view.text_left + view.cursor_x, view.text_top},
                        {view.text_left + view.cursor_x + 1.0f, view.text_top + view.row_height}};
}

void paint_edit_frame(const Painter& painter, const Visuals& visuals, const Rect& rect, bool hovered, bool editing) {
    const WidgetVisuals& look = hovered ? visuals.widgets.hovered : visuals.widgets.inactive;
    painter.rect_filled(rect, look.corner_radius, visuals.text_edit_bg_color.value_or(visuals.extreme_bg_color));
    painter.rect_stroke(rect, look.corner_radius, editing ? visuals.selection.stroke : look.bg_stroke,
                        StrokeKind::Inside);
}

// Whether the blinking caret shows now; asks for the frame at which it next turns on or off.
bool caret_shows(Context& ctx, const TextCursorStyle& caret, double moved_at) {
    if (!(caret.blink && caret.on_duration > 0.0f && caret.off_duration > 0.0f)) return true;
    const double period = double(caret.on_duration) + double(caret.off_duration);
    const double phase = std::fmod(std::max(0.0, ctx.input().time() - moved_at), period);
    const bool on = phase < caret.on_duration;
    const double wait = on ? caret.on_duration - phase : period - phase;
    ctx.request_repaint_after(std::chrono::duration_cast<RepaintDelay>(std::chrono::duration<double>(wait)));
    return on;
}

void paint_edit_selection(const Painter& painter, const Visuals& visuals, const EditView& view, CharRange selection) {
    if (selection.empty() || selection.end >= view.edges.size()) return;
    painter.rect_filled({{view.text_left + view.edges[selection.start], view.text_top},
                         {view.text_left + view.edges[selection.end], view.text_top + view.row_height}},
                        {}, visuals.selection.bg_fill);
}

// A line under the pre-edit, from the cursor to its end.
void paint_preedit_underline(const Painter& painter, const EditView& view) {
    if (view.preedit_chars == 0) return;
    const float y = view.text_top + view.row_height - 1.0f;
    painter.line_segment({view.text_left + view.edges[view.cursor], y}, {view.text_left + view.cursor_x, y},
                         Stroke{1.0f, view.colour});
}

}  // namespace

Response TextEdit::show(Ui& ui) {
    Context& ctx = ui.ctx();
    const Style& style = ui.style();
    const WidgetId id = id_.value_or(ui.take_auto_id());
    const EditRowLayout layout{ctx, font_.value_or(style.text_font(TextStyle::Body)), ctx.pixels_per_point()};
    const float row_height = layout("", {})->size().y;
    const Rect rect = ui.allocate_space(edit_size(ui, desired_width_, margin_, row_height));
    Response response = interact_with_edit(ui, rect, id);
    const bool editable = editable_ && ui.is_enabled();
    const bool focused = has_focus(ctx, id);
    const Rect inner{{rect.min.x + margin_.left, rect.min.y + margin_.top},
                     {rect.max.x - margin_.right, rect.max.y - margin_.bottom}};

    TextEditState state = TextEditState::load_or_fresh(ctx.memory(), id);
    const std::string previous_text = text_;
    if (focused) {
        TextEditor editor(text_, state, masked_);
        const size_t cursor_before = state.cursor();
        const CharRange selection_before = state.selection();
        const std::string shown_before = edit_shown_text(text_, masked_);
        editor.set_char_edges(char_edges(*layout(shown_before, text_color(style)), to_utf32(shown_before)));
        follow_edit_pointer(ctx, editor, response, inner.min.x, state.scroll_x());
        apply_edit_keys(ctx, editor, state, response, editable, cursor_before, selection_before);
        end_edit_on_enter(ctx, id);
    } else {
        state.set_preedit({});
    }
    const bool editing = has_focus(ctx, id);
    if (focused || ctx.memory().find<TextEditState>(id) != nullptr) state.store(ctx.memory(), id);

    EditView view =
        lay_out_edit_row(edit_shown_text(text_, masked_), state, editing, layout, text_color(style), row_height);
    const float scroll = scroll_to_cursor(view, state.scroll_x(), inner.width());
    if (scroll != state.scroll_x()) {
        state.set_scroll_x(scroll);
        if (ctx.memory().find<TextEditState>(id) != nullptr) state.store(ctx.memory(), id);
    }
    place_edit_row(view, inner, scroll);

    if (ui.is_visible()) {
        const Painter painter = ui.painter();
        if (frame_) paint_edit_frame(painter, style.visuals, rect, response.hovered, editing);
        const Painter text_painter = painter.with_clip_rect({{inner.min.x, rect.min.y}, {inner.max.x, rect.max.y}});
        if (editing) paint_edit_selection(text_painter, style.visuals, view, state.selection());
        if (view.shown.empty() && !hint_.empty()) {
            text_painter.galley({inner.min.x, view.text_top},
                                layout(hint_, hint_color_.value_or(weak_text_colour(style))));
        } else {
            text_painter.galley({view.text_left, view.text_top}, view.galley);
        }
        paint_preedit_underline(text_painter, view);
        if (editing && editable && caret_shows(ctx, style.visuals.text_cursor, state.cursor_moved_at())) {
            const Rect& caret = view.cursor_rect;
            text_painter.line_segment(caret.min, {caret.min.x, caret.max.y}, style.visuals.text_cursor.stroke);
        }
    }
    // The input method's window goes beside the cursor; the shell turns text input on while one is asked for.
    if (editing && editable) ctx.output().ime = ImeArea{rect, view.cursor_rect};
    describe_for_access(ui, id, response, previous_text);
    return response;
}

void TextEdit::describe_for_access(Ui& ui, WidgetId id, const Response& response,
                                   const std::string& previous_text) const {
    Context& ctx = ui.ctx();
    AccessNode node;
    node.id = id;
    node.role = masked_ ? AccessRole::PasswordInput : AccessRole::TextInput;
    node.label = hint_;
    node.enabled = ui.is_enabled();
    if (!masked_) node.value = text_;
    ctx.describe(std::move(node));
    if (auto event = text_edit_access_event(response, masked_, hint_, previous_text, text_, hint_)) {
        event->enabled = ui.is_enabled();
        ctx.report(std::move(*event));
    }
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
