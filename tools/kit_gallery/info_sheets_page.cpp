/*
 * Fills in the kit's information sheets with fixed sample content and presents them over a plain
 * page of labels. Each page function runs once per frame: it draws the page beneath, builds a
 * fresh sheet description, gives it an id and hands it to the kit. What has to last between frames
 * is kept in the Context's memory under keys derived from that id, or in function-local statics.
 * The shortcuts and notices variants differ only in the query and category seeded there, and the
 * seeding has to come before the sheet is presented.
 */
#include "tools/kit_gallery/info_sheets_page.h"

#include <optional>
#include <string>

#include "app/notices/program_notices.h"
#include "toolkit/ui/label.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/dialogs/about_sheet.h"
#include "ui_kit/dialogs/error/error_event_sheet.h"
#include "ui_kit/dialogs/notices/notices_sheet.h"
#include "ui_kit/dialogs/shortcuts/shortcuts_sheet.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

// Draws a title and ten equal lines in a column 500 wide, so that a sheet has some content to lie
// over. Every page here calls it before presenting its sheet.
void info_sheets_page_beneath(Context& ctx) {
    Ui ui = page_column(ctx, "gallery.info-sheets.page", 20, 500);
    Label("Night Drive — Master").sized(18.0f).show(ui);
    for (int i = 0; i < 10; ++i) Label("Tone · Contour · Dynamics · Colour · Image · Limit").show(ui);
}

// Puts a query and a selected category into the sheet's memory before its first frame.
void seed_query(Context& ctx, WidgetId key, const std::string& query) {
    // Writes only while the key has no string yet. The pages call this on every frame, and an
    // unconditional write would put the sample query back over whatever was typed since. An empty
    // query is stored too, as an empty string.
    if (!ctx.memory().find<std::string>(key)) ctx.memory().write(key, query);
}

const ui_kit::ShortcutRow kTransport[] = {
    {"Space", "Play or pause"}, {"Shift+Space", "Play from the start"}, {"L", "Loop the selected passage"},
    {"Home / End", "Jump to the start or the end"}};
const ui_kit::ShortcutRow kEditing[] = {
    {"Cmd+Z", "Undo"}, {"Cmd+Shift+Z / Ctrl+Y", "Redo"}, {"Cmd+C", "Copy the stage settings"},
    {"Cmd+V", "Paste the stage settings"}};
const ui_kit::ShortcutRow kView[] = {{"Ctrl++", "Zoom in"}, {"Ctrl+-", "Zoom out"}, {"Tab", "Next stage"}};
const ui_kit::ShortcutRow kFiles[] = {
    {"Cmd+O", "Open a track"}, {"Cmd+Shift+O", "Open a project"}, {"Cmd+S", "Save the project"},
    {"Option+Cmd+E", "Export the master"}};
const ui_kit::ShortcutCategory kCategories[] = {
    {"Transport", kTransport, ui_kit::IconId::Play}, {"Editing", kEditing, ui_kit::IconId::Pencil},
    {"View", kView, ui_kit::IconId::ZoomIn}, {"Files", kFiles, ui_kit::IconId::Folder}};

// Three pages come through here with the same sheet id and so share its memory. Within one Context
// the query seeded first stays, even if another of these pages is drawn later; the gallery program
// draws a single page per run.
void shortcuts_page(Context& ctx, const std::string& query, std::optional<uint64_t> category) {
    info_sheets_page_beneath(ctx);
    ui_kit::ShortcutsSheet sheet;
    sheet.id = WidgetId::from_text("gallery.shortcuts");
    sheet.categories = kCategories;
    // The child names have to match the ones the sheet itself uses, or the seeded values go
    // unread. The id must be set before this line, since the keys are derived from it.
    seed_query(ctx, sheet.id.child("dk-sc-query"), query);
    // The category is looked up and written as uint64_t, the same type both times. With nullopt
    // nothing is written, and the sheet starts without a seeded category.
    if (category && !ctx.memory().find<uint64_t>(sheet.id.child("dk-sc-cat"))) {
        ctx.memory().write(sheet.id.child("dk-sc-cat"), *category);
    }
    ui_kit::present_shortcuts_sheet(ctx, sheet);
}

void notices_page(Context& ctx, const std::string& query) {
    info_sheets_page_beneath(ctx);
    ui_kit::NoticesSheet sheet;
    sheet.id = WidgetId::from_text("gallery.notices");
    sheet.text = program_notices_text();
    seed_query(ctx, sheet.id.child("dk-notices-query"), query);
    ui_kit::present_notices_sheet(ctx, sheet);
}

}  // namespace

void draw_info_sheets_page(Context& ctx, const Painter&, const GalleryResources&) {
    info_sheets_page_beneath(ctx);
    // Built on the first call only and kept for the life of the program, so later frames reuse the
    // same text.
    static const std::string trace = [] {
        std::string text;
        for (int i = 1; i <= 12; ++i) {
            text.append("#").append(std::to_string(i));
            // The made-up source lines run from 47 (40 + 1 * 7) to 124 (40 + 12 * 7).
            text.append("  decode_packet() at core/audio/decode/packet_reader.cpp:").append(std::to_string(40 + i * 7));
            // The last entry gets no line break, which keeps the trace at 12 lines without an
            // empty one at the end.
            if (i < 12) text.append("\n");
        }
        return text;
    }();
    ui_kit::ErrorEvent event;
    event.product = "Veltrane";
    event.version = "0.1.1";
    event.summary = "“Night Drive Master.flac” could not be read: the stream ends early.";
    event.hint = "Check that the drive holding the file is connected, then try again.";
    event.details = trace;
    event.details_open = true;
    event.offer_retry = true;
    event.offer_reveal_logs = true;
    event.id = WidgetId::from_text("gallery.failure");
    ui_kit::present_error_event_sheet(ctx, event);
}

void draw_info_sheets_about_page(Context& ctx, const Painter&, const GalleryResources&) {
    info_sheets_page_beneath(ctx);
    // The rows and facts are static, so they outlive the call whether the sheet copies them or
    // only refers to them.
    static const ui_kit::AboutRow rows[] = {{"Output", "48 kHz · 24-bit"}, {"Chain", "Tone → Contour → Limit"}};
    static const ui_kit::Fact facts[] = {
        {"Version", "0.1.1", true}, {"Build", "Official Direct Release", false}, {"Platform", "Linux · x86_64", false}};
    ui_kit::AboutSheet sheet;
    sheet.product = "Veltrane";
    sheet.version = "0.1.1";
    sheet.variant = "Standalone";
    sheet.extra_rows = rows;
    sheet.facts = facts;
    sheet.location = ui_kit::FactLocation{"Presets folder", "/home/anna/.local/share/com.ostrelsoftware.veltrane/presets"};
    sheet.website = "https://ostrelsoftware.com/veltrane";
    sheet.show_shortcuts = true;
    sheet.shortcuts_label = "Shortcuts";
    // The extra button is filled in for its look and place in the sheet; this page reads no click
    // back from it.
    sheet.show_caller_button = true;
    sheet.caller_button.label = "Notices";
    sheet.caller_button.size = ui_kit::ControlSize::Small;
    sheet.caller_button.style = ui_kit::ControlStyle::Ghost;
    sheet.caller_button.leading_icon = ui_kit::IconId::FileText;
    sheet.id = WidgetId::from_text("gallery.about");
    ui_kit::present_about_sheet(ctx, sheet);
}

void draw_info_sheets_shortcuts_page(Context& ctx, const Painter&, const GalleryResources&) {
    shortcuts_page(ctx, "", std::nullopt);
}

void draw_info_sheets_shortcuts_filtered_page(Context& ctx, const Painter&, const GalleryResources&) {
    // "shift" occurs in the keys of three of the four tables (Shift+Space, Cmd+Shift+Z and
    // Cmd+Shift+O), so the category has matches to narrow down.
    shortcuts_page(ctx, "shift", 1);
}

void draw_info_sheets_shortcuts_empty_page(Context& ctx, const Painter&, const GalleryResources&) {
    // The word occurs in none of the keys or descriptions above; a shortcut added with it would
    // spoil this page's empty state.
    shortcuts_page(ctx, "metronome", std::nullopt);
}

void draw_info_sheets_notices_page(Context& ctx, const Painter&, const GalleryResources&) { notices_page(ctx, ""); }

void draw_info_sheets_notices_filtered_page(Context& ctx, const Painter&, const GalleryResources&) {
    notices_page(ctx, "ofl");
}

}  // namespace veltrane::tools
