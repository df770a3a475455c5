/*
 * Lays out the toolkit's own widgets in two columns, with either an open modal or a tooltip sample
 * on top. Two page functions share one drawing routine and differ in what the first frame opens.
 * Edited values, the modal flag and the start flag live in the context's memory, since the widgets
 * are rebuilt every frame. The first frame must prepare its focus and text state before the
 * widgets are shown.
 */
#include "tools/kit_gallery/toolkit_page.h"

#include <optional>

#include <functional>
#include <string>

#include "toolkit/text/utf8.h"
#include "toolkit/text_edit/text_edit_state.h"
#include "toolkit/ui/button.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/frame.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/menu.h"
#include "toolkit/ui/modal.h"
#include "toolkit/ui/panel.h"
#include "toolkit/ui/scroll_area.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/widgets/drag_value.h"
#include "toolkit/widgets/text_edit.h"
#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

// A fixed id, because the first frame stores an edit state under it before the text edit that uses
// it has been shown.
const WidgetId kComposingId = WidgetId::from_text("gallery-preedit");

void section(Ui& ui, const char* title) {
    ui.add_space(6.0f);
    Label{title}.sized(16.0f).made_strong().show(ui);
}

void layouts(Ui& ui) {
    section(ui, "Layouts");
    for (const auto& [name, layout] : {std::pair{"left to right", Layout::left_to_right()},
                                       std::pair{"right to left", Layout::right_to_left()}}) {
        // The name is captured by an initialiser because C++17 does not let a lambda capture a
        // structured binding directly. Both passes make the same calls, so only the layout
        // accounts for the difference in order.
        ui.allocate_ui_with_layout({ui.available_size().x, 24.0f}, layout, [&, name = name](Ui& row) {
            label(row, name);
            for (const char* text : {"One", "Two", "Three"}) button(row, text);
        });
    }
    ui.allocate_ui_with_layout({ui.available_size().x, 60.0f}, Layout::wrapping_rows(), [&](Ui& row) {
        for (int i = 1; i <= 12; ++i) button(row, "Wrapping " + std::to_string(i));
    });
}

void labels_and_buttons(Ui& ui) {
    section(ui, "Labels");
    label(ui, "A plain label in the body font.");
    Label{"A strong label."}.made_strong().show(ui);
    Label{"A coloured label at 18 points."}.sized(18.0f).coloured(Color32::from_rgb(79, 93, 240)).show(ui);
    Label{"A label that wraps at the width of its region, because it is longer than one line of this column."}
        .wrapped(true)
        .show(ui);
    separator(ui);
    section(ui, "Buttons");
    ui.horizontal([](Ui& row) {
        button(row, "Plain");
        Button selected("Selected");
        selected.selected = true;
        selected.show(row);
        // Disabling acts on the scope's own Ui, so it ends with the scope instead of reaching the
        // rest of the row.
        row.scope([](Ui& off) {
            off.disable();
            button(off, "Disabled");
        });
    });
    Button with_shortcut("Open…", "Ctrl+O");
    with_shortcut.min_size = {220.0f, 0.0f};
    with_shortcut.show(ui);
}

void scroll_area(Ui& ui) {
    section(ui, "Scroll area");
    ScrollArea area;
    area.id_salt = WidgetId::from_text("gallery-rows");
    area.max_height = 140.0f;
    // Rows come as a half-open range, and index 0 is shown as "Row 1". The 18.0 given here must
    // equal the height allocated for a row below, or the scroll position and the rows drawn would
    // disagree.
    area.show_rows(ui, 18.0f, 200, [](Ui& body, size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            body.allocate_ui_with_layout({body.available_size().x, 18.0f}, Layout::left_to_right(), [&](Ui& row) {
                label(row, "Row " + std::to_string(i + 1));
            });
        }
    });
}

// The values the page's edits and drags change, kept in the context's memory between frames.
struct EditValues {
    std::string plain = "Veltrane mastering";
    std::string empty;
    std::string secret = "hunter2";
    std::string composing = "naïve ";
    float level = 0.5f;
    float gain = -3.5f;
    // Starts above the 0 to 1 range given to its drag, which the drag's own caption relies on.
    float outside = 3.0f;
};

void edit_row(Ui& ui, const char* name, const std::function<void(Ui&)>& edit) {
    ui.horizontal([&](Ui& row) {
        // Allocating 64 points is not enough, as a short name could leave the cell narrower; the
        // minimum width makes the edits line up.
        row.allocate_ui_with_layout({64.0f, 20.0f}, Layout::left_to_right(), [&](Ui& cell) {
            cell.set_min_width(64.0f);
            label(cell, name);
        });
        edit(row);
    });
}

void text_edits_and_drags(Ui& ui) {
    Context& ctx = ui.ctx();
    const WidgetId values_id = WidgetId::from_text("gallery-edit-values");
    // Defaults are written only when nothing is stored, so edits survive from frame to frame and
    // the lookup on the next line always finds a value.
    if (ctx.memory().find<EditValues>(values_id) == nullptr) ctx.memory().write(values_id, EditValues{});
    // The widgets edit the stored values through this reference, so no write back is needed at the
    // end of the frame.
    EditValues& v = *ctx.memory().find_mut<EditValues>(values_id);

    section(ui, "Text edits");
    edit_row(ui, "Plain", [&](Ui& row) { TextEdit(v.plain).desired_width(220.0f).show(row); });
    edit_row(ui, "Hint", [&](Ui& row) { TextEdit(v.empty).hint_text("Search presets").desired_width(220.0f).show(row); });
    edit_row(ui, "Masked", [&](Ui& row) { TextEdit(v.secret).masked(true).desired_width(220.0f).show(row); });
    edit_row(ui, "Pre-edit", [&](Ui& row) { TextEdit(v.composing).id(kComposingId).desired_width(220.0f).show(row); });

    section(ui, "Numeric drags");
    ui.horizontal([&](Ui& row) {
        DragValue(v.level).speed(0.01).range(0.0, 1.0).fixed_decimals(2).show(row);
        DragValue(v.gain).speed(0.1).range(-24.0, 24.0).prefix("Gain ").suffix(" dB").show(row);
        DragValue(v.outside).speed(0.01).range(0.0, 1.0).suffix(" (outside its range until dragged)").show(row);
    });
}

// A menu heading whose click opens its popup, holding a submenu that opens on hover. When the page
// starts without the modal, both are open, as the screenshots show them.
void popup_with_submenu(Ui& ui, bool open_at_start) {
    section(ui, "Popup with a submenu");
    Context& ctx = ui.ctx();
    const Response heading = button(ui, "Edit");
    // The popup's id is derived from the heading's, so it stays the same between frames as long as
    // the heading's does.
    const WidgetId popup_id = heading.id.child("popup");
    // The flag is true in the first frame alone. Opening the popup in every frame would undo the
    // user's attempt to close it.
    if (open_at_start) open_popup(ctx, popup_id);
    Popup popup = Popup::below(popup_id, heading);
    popup.toggle_on_click_of = heading;
    popup.kind = RegionKind::Menu;
    popup.menu_config = MenuConfig{};
    // Clicks on the menu's own items leave it open, so the submenu stays available for a look.
    popup.close_behavior = PopupCloseBehavior::CloseOnClickOutside;
    popup.show(ctx, [&](Ui& menu) {
        Button("Undo", "Ctrl+Z").show(menu);
        Button("Redo", "Ctrl+Shift+Z").show(menu);
        separator(menu);
        const Response row = Button("Adjust level", "⏵").show(menu);
        const WidgetId sub = row.id.child("submenu");
        // The submenu's id comes from its row, so it can be marked open only here, after the row
        // is shown and before the submenu is drawn.
        if (open_at_start) set_menu_open_item(ctx, popup_id, sub);
        submenu_popup(menu, row, sub, MenuConfig{}, 8.0f, [](Ui& inner) {
            for (const char* target : {"−14 LUFS", "−11 LUFS", "−9 LUFS"}) button(inner, target);
        });
    });
}

// What the page remembers between frames: whether it has started, whether the modal is open, and how the
// modal was last closed.
struct ToolkitPageState {
    bool started = false;
    bool modal_open = false;
    std::string last_answer;
};

void modal_opener(Ui& ui, ToolkitPageState& state) {
    section(ui, "Modal");
    ui.horizontal([&](Ui& row) {
        // This only raises the flag. The page tests it after the panel is done, so the modal
        // appears in the same frame as the click.
        if (button(row, "Open a modal…").clicked) state.modal_open = true;
        if (!state.last_answer.empty()) label(row, "Closed with " + state.last_answer + ".");
    });
}

// A modal holding a text edit, Cancel and OK; Escape and a click on the backdrop close it as Cancel does.
void gallery_modal(Context& ctx, ToolkitPageState& state) {
    const WidgetId values_id = WidgetId::from_text("gallery-modal-name");
    // The name stays in memory after the modal closes, so reopening it shows the last text typed,
    // whether it ended with Cancel or OK.
    if (ctx.memory().find<std::string>(values_id) == nullptr) ctx.memory().write(values_id, std::string("Master 3"));
    std::string& name = *ctx.memory().find_mut<std::string>(values_id);
    Modal modal(WidgetId::from_text("gallery-modal"));
    // Black at alpha 128 covers about half of what lies beneath in the dark theme, and 72 about 28
    // per cent in the light one.
    modal.backdrop_color = Color32::from_premultiplied(0, 0, 0, ctx.style()->visuals.dark_mode ? 128 : 72);
    // The frame is assigned first because the next line reaches into it to change the margin.
    modal.frame = Frame::window(*ctx.style());
    modal.frame->inner_margin = Margin::same(14);
    std::optional<std::string> answer;
    const auto out = modal.show(ctx, [&](Ui& ui) {
        Label{"Save the preset"}.sized(16.0f).made_strong().show(ui);
        label(ui, "Everything beneath is dimmed and takes no input.");
        edit_row(ui, "Name", [&](Ui& row) { TextEdit(name).desired_width(220.0f).show(row); });
        ui.add_space(4.0f);
        ui.horizontal([&](Ui& row) {
            if (button(row, "Cancel").clicked) answer = "Cancel";
            Button ok("OK");
            ok.selected = true;
            if (ok.show(row).clicked) answer = "OK";
        });
    });
    // A button's answer takes precedence; the general wording is used only when the modal asks to
    // close and neither button was clicked.
    if (!answer && out.should_close) answer = "Escape or a click outside";
    if (answer) {
        state.modal_open = false;
        state.last_answer = *answer;
    }
}

// How a tooltip looks, placed without waiting for the pointer.
void tooltip_look(Context& ctx, Vec2 at) {
    Area area;
    area.id = WidgetId::from_text("gallery-tooltip");
    area.order = LayerOrder::Tooltip;
    area.fixed_pos = at;
    // The sample takes no pointer input, so it does not get in the way of widgets beneath it.
    area.interactable = false;
    area.show(ctx, [](Ui& tip) {
        Frame::popup(tip.style()).show(tip, [](Ui& inner) { label(inner, "Hover text shows after the style's delay."); });
    });
}


// The page's first frame: either the modal opens, or an input method starts composing "résumé" at the
// end of the pre-edit row's text (shown underlined, not yet in the text) with the edit focused.
void start_page(Context& ctx, ToolkitPageState& state, bool modal_at_start) {
    // Set before the early return, so both ways of starting happen only once.
    state.started = true;
    if (modal_at_start) {
        state.modal_open = true;
        return;
    }
    TextEditState edit = TextEditState::load_or_fresh(ctx.memory(), kComposingId);
    // The cursor counts code points, not bytes: "naïve " is 7 bytes in UTF-8 but 6 code points, so
    // the cursor goes to 6. The text comes from a fresh EditValues because the stored values are
    // not written until the edit rows are first drawn.
    edit.set_cursor(to_utf32(EditValues{}.composing).size());
    edit.set_preedit("résumé");
    edit.store(ctx.memory(), kComposingId);
    request_focus(ctx, kComposingId);
}

void draw_page(Context& ctx, bool modal_at_start) {
    use_kit_fonts(ctx);
    const WidgetId state_id = WidgetId::from_text("gallery-toolkit-page");
    if (ctx.memory().find<ToolkitPageState>(state_id) == nullptr) ctx.memory().write(state_id, ToolkitPageState{});
    ToolkitPageState& state = *ctx.memory().find_mut<ToolkitPageState>(state_id);
    // Taken before start_page sets the flag, as the popup further down still needs to know that
    // this is the first frame.
    const bool starting = !state.started;
    if (starting) start_page(ctx, state, modal_at_start);

    const Rect screen = ctx.input().screen_rect();
    // The 60 covers the gap of 40 between the columns and 20 for the margins. A screen 1200 wide
    // gives columns of 570, the right one starting at 610.
    const float column = (screen.width() - 60.0f) / 2.0f;
    CentralPanel{}.show(ctx, [&](Ui& ui) {
        ui.allocate_ui_with_layout({column, ui.available_size().y}, Layout::top_down(), [&](Ui& left) {
            layouts(left);
            labels_and_buttons(left);
            text_edits_and_drags(left);
        });
        // Placed from the screen's corner rather than after the left column, so its position does
        // not depend on how tall the left one grows.
        Ui right = ui.child(Rect::from_min_size({screen.min.x + column + 40.0f, screen.min.y + 10.0f}, {column, screen.height()}),
                            Layout::top_down());
        scroll_area(right);
        modal_opener(right, state);
        popup_with_submenu(right, starting && !modal_at_start);
    });
    // Tested after the panel, so a click on the opener counts at once; when the modal is closed
    // during this frame, the tooltip returns in the next.
    if (state.modal_open) gallery_modal(ctx, state);
    else tooltip_look(ctx, {screen.min.x + 40.0f, screen.max.y - 60.0f});  // hover text never shows under a modal
}

}  // namespace

// This page and the modal one use the same memory keys, so within one context the first of them to
// draw decides how the page starts.
void draw_toolkit_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) { draw_page(ctx, false); }

void draw_toolkit_modal_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) { draw_page(ctx, true); }

}  // namespace veltrane::tools
