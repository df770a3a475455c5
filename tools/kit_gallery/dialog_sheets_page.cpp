/*
 * Presents two sample sheets, one with a header and one bare, over a page of plain text. Each
 * sheet has one function that draws the page, fills in a SheetSpec and then presents it in one of
 * two ways: without an entrance value through the normal presenter, or with one as a frame held at
 * that moment. The four page functions differ only in the sheet they choose and in whether they
 * pass an entrance. Titles and button labels come from the dialog texts of the context.
 */
#include "tools/kit_gallery/dialog_sheets_page.h"

#include <string>

#include "toolkit/ui/label.h"
#include "toolkit/ui/ui.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/button/button.h"
#include "ui_kit/dialogs/surface/presenter.h"
#include "ui_kit/i18n/dialog_texts.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::DialogText;

// The page beneath the sheet: plain content the scrim dims.
void page_beneath(Context& ctx) {
    Ui ui = page_column(ctx, "gallery.dialog-sheet.page", 20, 500);
    Label("Master bus — final mix, version three").sized(18.0f).show(ui);
    for (int i = 0; i < 10; ++i) Label("Loudness −14 LUFS, true peak −1.0 dBTP, stereo width 112 %").show(ui);
}

// The layout runs from right to left, so the primary button, which is added first, ends up at the
// right edge with the secondary one to its left.
void footer_buttons(Ui& row, std::string_view primary, std::string_view secondary) {
    row.with_layout(Layout::right_to_left(), [&](Ui& end) {
        ui_kit::ButtonSpec main;
        main.label = std::string(primary);
        main.style = ui_kit::ControlStyle::Primary;
        ui_kit::show_button(end, main);
        ui_kit::ButtonSpec other;
        other.label = std::string(secondary);
        ui_kit::show_button(end, other);
    });
}

// An empty value presents the sheet as in normal use; otherwise the given entrance is drawn as it
// is.
void show_header_sheet(Context& ctx, const std::optional<ui_kit::SheetEntrance>& still) {
    page_beneath(ctx);
    const ui_kit::DialogTexts& texts = ui_kit::dialog_texts(ctx);
    ui_kit::SheetSpec spec;
    spec.chrome = ui_kit::kSheetHeaderChrome;
    spec.icon = ui_kit::IconId::Keyboard;
    spec.tone_or_corner_close = 1;
    spec.header_close = true;
    spec.title = texts[DialogText::ShortcutsTitle];
    spec.subtitle = texts[DialogText::ShortcutsSubtitle];
    spec.close_label = texts[DialogText::Close];
    // The two sheets have different ids, so whatever is kept under one id is not shared with the
    // other.
    spec.sheet_id = WidgetId::from_text("gallery.dialog-sheet");
    spec.width = 520.0f;
    const auto body = [&](Ui& ui, const ui_kit::SheetEntrance&) {
        const char* rows[] = {"Play / stop — Space", "Return to start — Home", "Loop selection — L",
                              "Bypass all processing — B", "Undo — Ctrl+Z", "Redo — Ctrl+Shift+Z",
                              "Zoom in — Ctrl+=", "Zoom out — Ctrl+−", "Next marker — ]", "Previous marker — ["};
        // Four rounds of ten rows make 40 lines, enough to outgrow the window and make the body
        // scroll.
        for (int round = 0; round < 4; ++round) {
            for (const char* row : rows) Label(row).show(ui);
        }
    };
    // Captures the texts by reference, which is fine because the footer is handed to a presenter
    // within this same call; footer_buttons copies each label into its spec.
    const auto footer = [&](Ui& row) { footer_buttons(row, texts[DialogText::Close], texts[DialogText::Copy]); };
    if (still) ui_kit::present_sheet_frame_with_entrance(ctx, spec, *still, body, ui_kit::SheetFooterContent(footer));
    else ui_kit::present_dialog_sheet(ctx, spec, body, footer);
}

void show_bare_sheet(Context& ctx, const std::optional<ui_kit::SheetEntrance>& still) {
    page_beneath(ctx);
    const ui_kit::DialogTexts& texts = ui_kit::dialog_texts(ctx);
    // The chrome is left at its default here, as are icon, title and subtitle; the body draws its
    // own heading instead.
    ui_kit::SheetSpec spec;
    spec.tone_or_corner_close = 1;  // bare chrome: the corner close button
    spec.close_label = texts[DialogText::Close];
    spec.sheet_id = WidgetId::from_text("gallery.bare-sheet");
    spec.width = 420.0f;
    const auto body = [&](Ui& ui, const ui_kit::SheetEntrance&) {
        Label(std::string(texts[DialogText::DeletePermanently])).sized(15.5f).made_strong().show(ui);
        ui.add_space(6.0f);
        Label("“Final master 03.wav” and its analysis will be removed from this project.").wrapped(true).show(ui);
    };
    // The helper gives its first label the Primary style, so Delete is the emphasised button and
    // Cancel the plain one.
    const auto footer = [&](Ui& row) { footer_buttons(row, texts[DialogText::Delete], texts[DialogText::Cancel]); };
    if (still) ui_kit::present_sheet_frame_with_entrance(ctx, spec, *still, body, ui_kit::SheetFooterContent(footer));
    else ui_kit::present_dialog_sheet(ctx, spec, body, footer);
}

// Seconds since the entrance began; both entrance pages use it, so their stills show the same
// moment.
constexpr double kStillAt = 0.115;

}  // namespace

void draw_dialog_sheet_page(Context& ctx, const Painter&, const GalleryResources&) { show_header_sheet(ctx, std::nullopt); }

void draw_dialog_sheet_entrance_page(Context& ctx, const Painter&, const GalleryResources&) {
    // The entrance is computed from the same constant on every frame, so the sheet stays at that
    // point instead of moving on.
    show_header_sheet(ctx, ui_kit::sheet_entrance_at(kStillAt));
}

void draw_bare_sheet_page(Context& ctx, const Painter&, const GalleryResources&) { show_bare_sheet(ctx, std::nullopt); }

void draw_bare_sheet_entrance_page(Context& ctx, const Painter&, const GalleryResources&) {
    show_bare_sheet(ctx, ui_kit::sheet_entrance_at(kStillAt));
}

}  // namespace veltrane::tools
