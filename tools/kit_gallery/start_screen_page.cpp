/*
 * Shows the start screen body in three columns that differ only in name, left edge, action list
 * and caption, so the card layouts can be compared. A second entry point draws a caption first and
 * then presents the application's whole welcome screen. Both use the same recent list, and
 * everything else is rebuilt on each draw.
 */
#include "tools/kit_gallery/start_screen_page.h"

#include <array>
#include <span>
#include <string>

#include "app/dialogs/welcome_screen.h"
#include "toolkit/ui/frame.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/dialogs/startup/start_screen.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/shell/product_mark.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

// One path is long, with spaces and a dash outside ASCII, one has backslashes and a trailing
// separator, and one is short.
const std::array<std::string, 3> kRecent{
    "/home/anna/Music/Client Work/2026/Night Drive — final master for the vinyl cut.vtproject",
    "C:\\Users\\anna\\Music\\Mix\\",
    "/srv/mixes/demo.wav",
};

// The name identifies both the column and the body's widgets, so each call needs its own.
void start_body_column(Context& ctx, const char* name, float left, std::span<const ui_kit::StartAction> actions,
                       const char* caption) {
    Ui column = page_column(ctx, name, left, 540, 20, 980);
    page_caption(column, caption);
    const ui_kit::KitTheme theme = ui_kit::theme_for_ctx(ctx);
    const auto mark = [&](const Painter& painter, const Rect& rect) { ui_kit::paint_product_mark(ctx, painter, rect); };
    ui_kit::StartScreenSpec spec;
    spec.id = WidgetId::from_text(name);
    spec.product = "Veltrane";
    spec.title = "Start a mix";
    spec.actions = actions;
    spec.recent = kRecent;
    spec.tag = "Beta";
    spec.hint = "Drop a stereo mix here";
    spec.mark = mark;
    spec.clearable = true;
    Frame card = Frame::group(column.style());
    card.fill = theme.raised;
    card.inner_margin = Margin::same(24.0f);
    card.corner_radius = CornerRadius::same(14);
    // The body is laid out inside the frame's callback, so its width is what the 24-point margins
    // leave.
    card.show(column, [&](Ui& body) { ui_kit::start_screen_body(body, theme, spec, ui_kit::dialog_texts(ctx)); });
}

}  // namespace

void draw_start_screen_page(Context& ctx, const Painter&, const GalleryResources&) {
    const std::array<ui_kit::StartAction, 3> actions{{
        {std::nullopt, "audio", "Open audio", ui_kit::IconId::FileAudio, true},
        {"Reopen where you left off", "project", "Open project", ui_kit::IconId::FolderOpen, false},
        {std::nullopt, "demo", "Try the demo", ui_kit::IconId::Play, false},
    }};
    // Columns step by 560 points, a width of 540 and a gap of 20: 20, 580, 1140.
    start_body_column(ctx, "gallery.start.none", 20, {}, "No actions");
    // A view of the array's first element, so the array has to outlive the call.
    start_body_column(ctx, "gallery.start.one", 580, std::span(actions).first(1), "One action: one card at full width");
    start_body_column(ctx, "gallery.start.three", 1140, actions,
                      "Three actions: a pair, then a card at full width (one with a description)");
}

void draw_start_screen_sheet_page(Context& ctx, const Painter&, const GalleryResources&) {
    Ui beneath = page_column(ctx, "gallery.start.page", 20, 500);
    page_caption(beneath, "The program's start screen over an empty studio");
    present_welcome_screen(ctx, kRecent);
}

}  // namespace veltrane::tools
