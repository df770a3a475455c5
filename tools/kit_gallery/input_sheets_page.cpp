/*
 * Shows the kit's prompt, confirmation and unsaved-changes sheets, each caught in a state that is
 * awkward to reach by hand. Every page draws the same column of labels first, then describes its
 * sheet anew and presents it. Values that must survive from frame to frame are held outside that
 * description: the preset name and the checkbox in statics, the typed confirmation word in the
 * Context's memory.
 */
#include "tools/kit_gallery/input_sheets_page.h"

#include <string>

#include "toolkit/ui/label.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/dialogs/confirm_sheet.h"
#include "ui_kit/dialogs/prompt_sheet.h"
#include "ui_kit/dialogs/unsaved_changes_sheet.h"
#include "ui_kit/i18n/dialog_texts.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

void input_sheets_page_beneath(Context& ctx) {
    Ui ui = page_column(ctx, "gallery.input-sheets.page", 20, 500);
    Label("Presets — Master bus").sized(18.0f).show(ui);
    for (int i = 0; i < 10; ++i) Label("Warm tape glue, gentle lift, −14 LUFS").show(ui);
}

}  // namespace

void draw_input_sheets_page(Context& ctx, const Painter&, const GalleryResources&) {
    input_sheets_page_beneath(ctx);
    ui_kit::PromptSheet sheet;
    sheet.title = "Save preset";
    sheet.field_label = "Preset name";
    sheet.confirm_label = "Save";
    sheet.max_chars = 56;
    sheet.width = 464;
    sheet.header_icon = ui_kit::IconId::Save;
    sheet.id = WidgetId::from_text("gallery.prompt");
    // Static, so that the name lives on between frames; a local would start again from this text
    // on every call.
    static std::string name = "Night drive master with warm tape glue and a gentle lifts";  // 57 of 56
    ui_kit::present_prompt_sheet(ctx, sheet, name);
}

void draw_input_sheets_confirm_page(Context& ctx, const Painter&, const GalleryResources&) {
    input_sheets_page_beneath(ctx);
    ui_kit::ConfirmSheet sheet;
    sheet.kind = ui_kit::ConfirmKind::Custom3;
    sheet.title = "Reset the whole library?";
    sheet.detail = "212 presets in 14 folders";
    sheet.message = "Every preset you made is removed. The factory presets stay.";
    sheet.token = "RESET";
    sheet.id = WidgetId::from_text("gallery.confirm");
    // Seeds the typed word once and then leaves it to the user. "RES7" agrees with the token
    // "RESET" in its first three characters and differs at the fourth. The key comes from the
    // sheet's id, so the id has to be set first, and the child name must be the one the sheet
    // reads.
    if (!ctx.memory().find<std::string>(sheet.id.child("dk-confirm-typed"))) {
        ctx.memory().write(sheet.id.child("dk-confirm-typed"), std::string("RES7"));
    }
    ui_kit::present_confirm_sheet(ctx, sheet);
}

void draw_input_sheets_delete_page(Context& ctx, const Painter&, const GalleryResources&) {
    input_sheets_page_beneath(ctx);
    ui_kit::ConfirmSheet sheet;
    sheet.kind = ui_kit::ConfirmKind::Delete;
    sheet.detail = "Night drive master";
    sheet.message = "The preset is removed from every folder. Sessions that use it keep their settings.";
    sheet.id = WidgetId::from_text("gallery.delete");
    // The sheet gets a pointer to this flag, so the flag is static and keeps its value between
    // frames.
    static bool remember = false;
    ui_kit::present_confirm_sheet(ctx, sheet, &remember);
}

namespace {

// Both unsaved-changes pages use this and differ only in the saving flag; can_save stays true in
// either case.
void unsaved_sheet(Context& ctx, bool saving) {
    input_sheets_page_beneath(ctx);
    ui_kit::UnsavedChangesSheet sheet;
    sheet.kind = ui_kit::UnsavedQuestion::Closing;
    sheet.name = "Veltrane";
    sheet.id = WidgetId::from_text("vlt.unsaved");
    // Looked up on every call, so this text follows the Context's language, while the names around
    // it are fixed.
    sheet.document = ui_kit::dialog_texts(ctx)[ui_kit::DialogText::Unsaved];
    sheet.file_name = "Night Drive Master.wav";
    sheet.can_save = true;
    sheet.saving = saving;
    ui_kit::present_unsaved_changes_sheet(ctx, sheet);
}

}  // namespace

void draw_input_sheets_unsaved_page(Context& ctx, const Painter&, const GalleryResources&) {
    unsaved_sheet(ctx, false);
}

void draw_input_sheets_saving_page(Context& ctx, const Painter&, const GalleryResources&) { unsaved_sheet(ctx, true); }

}  // namespace veltrane::tools
