/*
 * Draws a frame of the chooser and then acts on what the person did in it. The body and footer
 * callbacks run inside the modal and note clicks in a ChooserEvents; once the modal has returned,
 * these are applied through the functions of chooser_state.h, which may list another folder or end
 * the chooser. The name field is an exception: it edits the chooser's text in place. Keyboard
 * requests wait in the chooser until the frame that draws their target uses them up. While a
 * replace path is set, the question takes the place of the whole browser, so no row events arise.
 */
#include "app/shell/picker/chooser_view.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/text/app_catalog.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/focus_ring.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/scroll_area.h"
#include "ui_kit/button/button.h"
#include "ui_kit/button/button_body.h"
#include "ui_kit/components/modal/modal.h"
#include "ui_kit/components/text_input/text_input.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"
#include "ui_kit/toggle.h"

namespace veltrane {
namespace {

using toolkit::Rect;
using toolkit::Ui;
using toolkit::Vec2;

const toolkit::WidgetId kChooserId = toolkit::WidgetId::from_text("vlt.file-chooser");
constexpr float kWidth = 560.0f;
constexpr float kMaxHeight = 640.0f;
// Shared by the row's own rectangle, the scroll area's row range and the offset sum in
// list_offset; all three must agree, or the scroll lands on the wrong row.
constexpr float kRowHeight = 28.0f;
constexpr uint8_t kRowRadius = 6;
// Less the 4 px inset at top and bottom this leaves 292 px for rows, a little over ten rows of 28.
constexpr float kListHeight = 300.0f;
constexpr float kIconSize = 16.0f;
constexpr float kTextSize = 13.0f;
constexpr float kNoteSize = 12.0f;

// The frame's texts in the window's language.
struct ChooserTexts {
    ui_kit::LanguageCode language = 0;
    // Kit keys are dotted names such as "action.save"; the application's keys are the English
    // texts themselves.
    std::string kit(std::string_view key) const { return std::string(ui_kit::translate_kit_key(language, key)); }
    std::string app(std::string_view key) const { return std::string(translate_app_text(language, key)); }
};

// What the person did in this frame; acted on once the modal is drawn.
struct ChooserEvents {
    // Noted, not acted on at once: entering a folder while the list is being drawn would replace
    // the entries that the row loop is still reading.
    std::optional<size_t> clicked_row;
    std::optional<size_t> activated_row;
    bool list_focused = false;  // a row has the keyboard
    // Set only in a frame where the switch was flipped, to its new value.
    std::optional<bool> show_hidden;
    bool main_button = false;
    bool cancel_button = false;
};

ui_kit::IconId row_icon(const ChooserState& chooser, size_t row) {
    const FolderEntry* entry = chooser_row_entry(chooser, row);
    // No entry means the parent row here, since the list draws no row past the row count.
    if (!entry) return ui_kit::IconId::CornerUpLeft;
    return entry->folder ? ui_kit::IconId::Folder : ui_kit::IconId::FileAudio;
}

// Keyboard focus on a row: taken when asked for, followed by the list's scroll, marked by the kit's ring.
bool follow_row_focus(Ui& list, const toolkit::Response& response, bool take_focus, ChooserEvents& events) {
    // Works only for a row that is drawn, which is why list_offset first scrolls the wanted row
    // into view.
    if (take_focus) toolkit::request_focus(list.ctx(), response.id);
    if (response.gained_focus) toolkit::scroll_to_rect(list, response.rect);
    // Gathered with "|=" because each drawn row passes through here; a plain assignment would let
    // the last row overwrite the focused one.
    events.list_focused |= response.has_focus;
    return response.has_focus && toolkit::focus_ring_visible(list.ctx());
}

void show_row(Ui& list, const ChooserState& chooser, size_t row, const ChooserTexts& texts, const ui_kit::KitTheme& theme,
              ChooserEvents& events) {
    const FolderEntry* entry = chooser_row_entry(chooser, row);
    const std::string name = entry ? entry->name : texts.app("Parent folder");
    const Rect rect = list.allocate_space({list.available_size().x, kRowHeight});
    // The id comes from the entry's name, not its row number, so a row stays the same widget when
    // hidden entries appear above it.
    const toolkit::Response response =
        list.interact(rect, entry ? chooser_entry_id(entry->name) : chooser_parent_row_id(), toolkit::Sense::clicks());
    // A double click is tested first and excludes the plain click, so one frame never reports both
    // for the same row.
    if (response.double_clicked) {
        events.activated_row = row;
    } else if (response.clicked) {
        events.clicked_row = row;
    }
    const bool ring = follow_row_focus(list, response, chooser.row_needs_focus == row, events);
    const bool selected = chooser.selected == row;
    // Only the painting depends on visibility; the interaction above and the description for
    // accessibility below run either way.
    if (list.is_visible()) {
        const toolkit::Painter painter = list.painter();
        const Rect r = response.rect;
        // The selection tint wins over the hover fill; a row with the focus ring gets the hover
        // fill even without the pointer on it.
        if (selected || response.hovered || ring) {
            painter.rect_filled(r, toolkit::CornerRadius::same(kRowRadius), selected ? theme.accent_tint : theme.hover_fill);
        }
        if (ring) ui_kit::paint_focus_ring(painter, r, kRowRadius, ui_kit::ControlStyle::Secondary, theme);
        const toolkit::Color32 ink = selected ? theme.accent_strong : theme.text;
        const float middle = (r.min.y + r.max.y) * 0.5f;
        const Rect icon = Rect::from_min_size({r.min.x + 8.0f, middle - kIconSize * 0.5f}, {kIconSize, kIconSize});
        ui_kit::paint_icon(row_icon(chooser, row), painter, icon, entry ? ink : theme.text_muted);
        // The text starts 32 px from the row's left edge (8 + 16 for the icon + 8) and is clipped
        // 8 px before the right edge, so a long name cannot paint outside its row.
        const Rect text_clip{{icon.max.x + 8.0f, r.min.y}, {r.max.x - 8.0f, r.max.y}};
        ui_kit::paint_text(painter.with_clip_rect(text_clip), {text_clip.min.x, middle},
                           toolkit::Align2::left_center(), name, {kTextSize, toolkit::proportional_family()},
                           entry ? ink : theme.text_muted);
    }
    ui_kit::describe_interaction(list, response, toolkit::AccessRole::SelectableLabel, name, selected);
}

// Where the list scrolls to this frame: a folder newly listed shows from its top, or with the row that takes
// the keyboard in the middle; otherwise the list stays where the person left it.
std::optional<float> list_offset(toolkit::Context& ctx, const ChooserState& chooser, float viewport_height) {
    const toolkit::WidgetId shown_id = kChooserId.child("rows.folder");
    // A hash of the path stands in for the folder in the context's memory. Listing the same folder
    // again, as the hidden switch does, leaves it unchanged, so the scroll position is kept.
    const uint64_t folder = std::hash<std::string>{}(chooser.listing.folder);
    const bool new_folder = ctx.memory().read<uint64_t>(shown_id) != folder;
    if (new_folder) ctx.memory().write(shown_id, folder);
    if (chooser.row_needs_focus) {
        // Puts the row's middle at the viewport's middle, but never above the top. With a viewport
        // of 292, row 10 gives 10.5 * 28 - 146 = 148, while row 2 gives 70 - 146, which becomes 0.
        return std::max((static_cast<float>(*chooser.row_needs_focus) + 0.5f) * kRowHeight - viewport_height * 0.5f, 0.0f);
    }
    return new_folder ? std::optional(0.0f) : std::nullopt;
}

// The rows in a framed, scrolled box of fixed height.
void show_rows(Ui& ui, const ChooserState& chooser, const ChooserTexts& texts, const ui_kit::KitTheme& theme,
               ChooserEvents& events) {
    const Rect box = ui.allocate_space({ui.available_size().x, kListHeight});
    if (ui.is_visible()) {
        ui.painter().rect_filled(box, toolkit::CornerRadius::same(8), theme.surface);
        ui.painter().rect_stroke(box, toolkit::CornerRadius::same(8), {1.0f, theme.border}, toolkit::StrokeKind::Inside);
    }
    const Rect inside{box.min + Vec2{4.0f, 4.0f}, box.max - Vec2{4.0f, 4.0f}};
    Ui inner = ui.child(inside, toolkit::Layout::top_down(), "rows");
    // Without spacing, row n starts at exactly n * kRowHeight, as list_offset assumes.
    inner.set_item_spacing({0.0f, 0.0f});
    toolkit::ScrollArea area;
    area.id_salt = kChooserId.child("rows");
    area.max_height = box.height() - 8.0f;
    // Equal minimum and maximum heights, with shrinking off, keep the list filling its box even in
    // a folder with few entries.
    area.min_scrolled_height = area.max_height;
    area.auto_shrink = false;
    area.vertical_offset = list_offset(ui.ctx(), chooser, area.max_height);
    // Only the rows from `first` up to but not including `end` are drawn, so a large folder costs
    // no more per frame than the rows in view.
    area.show_rows(inner, kRowHeight, chooser_row_count(chooser), [&](Ui& list, size_t first, size_t end) {
        for (size_t row = first; row < end; ++row) show_row(list, chooser, row, texts, theme, events);
    });
}

std::string filter_line(const DialogRequest& request) {
    std::string line;
    for (const DialogFilter& filter : request.filters) {
        // Label "Open audio" with "aif" and "wav" gives "Open audio · *.aif *.wav". The extensions
        // are stored without a dot, so it is added here.
        line += filter.label + " ·";
        for (const std::string& extension : filter.extensions) line += " *." + extension;
    }
    return line;
}

std::string name_problem_text(FileNameProblem problem, const ChooserTexts& texts) {
    switch (problem) {
        case FileNameProblem::Empty: return texts.app("Enter a file name");
        case FileNameProblem::NotFound: return texts.app("No such file or folder");
        case FileNameProblem::Fine: break;
    }
    return {};
}

// The name field takes a file name or a path ("/…", "~/…", or from the folder shown); it comes first, so the
// keyboard starts there and Tab goes on to the list and the buttons.
void show_name_field(Ui& ui, ChooserState& chooser, const ChooserTexts& texts) {
    toolkit::Label(texts.app("File name")).sized(kNoteSize).show(ui);
    ui.add_space(4.0f);
    ui_kit::TextInputOptions field;
    field.text = &chooser.name;
    field.width = ui.available_size().x;
    field.id_source = kChooserId.child("name").value();
    field.accessible_label = texts.app("File name");
    if (chooser.name_problem != FileNameProblem::Fine) {
        field.status = ui_kit::FieldStatus::error(name_problem_text(chooser.name_problem, texts));
    }
    const toolkit::Response response = ui_kit::show_text_input(ui, field);
    // An edit withdraws the refusal at once, as it was about the earlier text. The selection must
    // go too, since choose() takes a selected folder row before it reads the typed name.
    if (response.changed) {
        chooser.name_problem = FileNameProblem::Fine;
        chooser.selected.reset();  // what was typed last is what Return takes
    }
    // The exchange clears the request as it is read; if it stayed set, the field would pull the
    // keyboard back every frame and Tab could not leave it.
    if (std::exchange(chooser.name_needs_focus, false)) toolkit::request_focus(ui.ctx(), response.id);
    ui.add_space(10.0f);
}

void show_hidden_toggle(Ui& ui, const ChooserState& chooser, const ChooserTexts& texts, ChooserEvents& events) {
    // The switch flips this copy, so the chooser keeps its old value until show_hidden_entries
    // lists the folder again after drawing.
    bool show = chooser.show_hidden;
    ui_kit::show_toggle(ui, {texts.app("Show hidden files"), show, ui_kit::ControlSize::Small});
    if (show != chooser.show_hidden) events.show_hidden = show;
}

void show_browser(Ui& ui, ChooserState& chooser, const ChooserTexts& texts, const ui_kit::KitTheme& theme,
                  ChooserEvents& events) {
    show_name_field(ui, chooser, texts);
    toolkit::Label(chooser.listing.folder).sized(kNoteSize).coloured(theme.text_muted).wrapped(true).show(ui);
    ui.add_space(6.0f);
    show_rows(ui, chooser, texts, theme, events);
    // Cleared only after show_rows, which uses it twice: for the scroll offset and for the focus.
    // Left set, it would hold the list and the keyboard on that row every frame.
    chooser.row_needs_focus.reset();
    ui.add_space(6.0f);
    if (!chooser.listing.readable) {
        toolkit::Label(texts.app("This folder cannot be read")).sized(kNoteSize).coloured(theme.danger).show(ui);
    }
    toolkit::Label(filter_line(chooser.request)).sized(kNoteSize).coloured(theme.text_muted).wrapped(true).show(ui);
    ui.add_space(6.0f);
    show_hidden_toggle(ui, chooser, texts, events);
    ui.add_space(4.0f);
}

void show_replace_question(Ui& ui, const ChooserState& chooser, const ChooserTexts& texts, const ui_kit::KitTheme& theme) {
    ui.add_space(4.0f);
    toolkit::Label(texts.app("A file with this name already exists. Replace it?")).wrapped(true).show(ui);
    ui.add_space(6.0f);
    toolkit::Label(chooser.replace_path.value_or("")).sized(kNoteSize).coloured(theme.text_muted).wrapped(true).show(ui);
    ui.add_space(8.0f);
}

void show_footer(Ui& row, const ChooserState& chooser, const ChooserTexts& texts, ChooserEvents& events) {
    // Laid out from the right, so the main button, added first, stands at the right edge with
    // Cancel to its left.
    row.with_layout(toolkit::Layout::right_to_left(), [&](Ui& end) {
        ui_kit::ButtonSpec main;
        main.label = chooser.replace_path ? texts.app("Replace")
                     : is_save_chooser(chooser) ? texts.kit("action.save")
                                                : texts.kit("action.open");
        main.style = chooser.replace_path ? ui_kit::ControlStyle::Danger : ui_kit::ControlStyle::Primary;
        main.min_width = 88.0f;
        events.main_button = ui_kit::show_button(end, main).clicked;
        ui_kit::ButtonSpec cancel;
        cancel.label = texts.kit("action.cancel");
        cancel.min_width = 88.0f;
        events.cancel_button = ui_kit::show_button(end, cancel).clicked;
    });
}

// Rows clicked or activated, the main button or Return. A folder entered from a focused row keeps the
// keyboard in the list.
std::optional<DialogOutcome> act_on_rows(ChooserState& chooser, const ChooserEvents& events, bool enter) {
    // A copy, because entering a folder replaces the listing that holds this path.
    const std::string left = chooser.listing.folder;
    std::optional<DialogOutcome> outcome;
    if (events.activated_row) {
        outcome = activate_row(chooser, *events.activated_row);
    } else {
        // The click is applied before choose(), so a click and Return in the same frame act on the
        // newly selected row.
        if (events.clicked_row) select_row(chooser, *events.clicked_row);
        if (events.main_button || enter) outcome = choose(chooser);
    }
    // A changed folder path is the sign that a folder was entered. When the typed name led there,
    // the list has no focus and the keyboard stays where it was.
    if (!outcome && events.list_focused && chooser.listing.folder != left) {
        chooser.row_needs_focus = row_after_leaving(chooser, left);
    }
    return outcome;
}

}  // namespace

// Entry ids sit one level below "entry", so an entry that is itself named "parent" does not share
// the parent row's id.
toolkit::WidgetId chooser_entry_id(std::string_view name) { return kChooserId.child("entry").child(name); }

toolkit::WidgetId chooser_parent_row_id() { return kChooserId.child("parent"); }

std::optional<DialogOutcome> show_chooser(toolkit::Context& ctx, ChooserState& chooser) {
    const ChooserTexts texts{ui_kit::active_language(ctx)};
    const ui_kit::KitTheme theme = ui_kit::theme_for_ctx(ctx);
    ChooserEvents events;

    ui_kit::ModalOptions options;
    options.id = kChooserId;
    options.width = kWidth;
    options.max_height = kMaxHeight;
    const bool save = is_save_chooser(chooser);
    options.header = {chooser.request.title.value_or(""), texts.kit("window.close"),
                      save ? std::nullopt : std::optional<std::string>(texts.kit("action.choose_file")),
                      save ? ui_kit::IconId::Save : ui_kit::IconId::FolderOpen, ui_kit::HeaderTone::Accent, false};
    if (chooser.replace_path) {
        options.header.icon = ui_kit::IconId::Warning;
        options.header.tone = ui_kit::HeaderTone::Warning;
    }
    // The callbacks capture by reference and fill `events` during this call; the code below relies
    // on it being complete on return.
    const ui_kit::ModalResult shown = ui_kit::show_modal(
        ctx, options,
        [&](Ui& body) {
            if (chooser.replace_path) {
                show_replace_question(body, chooser, texts, theme);
            } else {
                show_browser(body, chooser, texts, theme, events);
            }
        },
        [&](Ui& row) { show_footer(row, chooser, texts, events); });

    // While the replace question is open the key is left unconsumed and `enter` stays false, so of
    // the events read here only the Replace button can confirm.
    const bool enter = !chooser.replace_path &&
                       ctx.input().consume_key(toolkit::Modifiers::none(), toolkit::Key::Enter) > 0;
    // What the person did changes the chooser after it was drawn; the next frame shows it without waiting
    // for more input.
    if (enter || events.main_button || events.cancel_button || events.clicked_row || events.activated_row ||
        events.show_hidden) {
        ctx.request_repaint();
    }
    if (chooser.replace_path) {
        if (events.main_button) return answer_replace(chooser, true);
        // Cancelling the question only returns to the browser; the chooser itself goes on, so
        // there is no outcome yet.
        if (events.cancel_button || shown.close_requested) (void)answer_replace(chooser, false);
        return std::nullopt;
    }
    // Tested before `enter`, so Return on a focused Cancel button cancels and does not also
    // choose.
    if (events.cancel_button || shown.close_requested) return DialogOutcome::cancelled();
    if (events.show_hidden) {  // Return on the focused switch only flips it
        show_hidden_entries(chooser, *events.show_hidden);
        return std::nullopt;
    }
    return act_on_rows(chooser, events, enter);
}

}  // namespace veltrane
