/*
 * Shows the app's dialogs filled with fake state, in two ways. One page lays sheet bodies, title
 * brands and link rows out in columns without opening a dialog; the others draw a simple page
 * first and then present one sheet over it. Views, page flags and actions are rebuilt on every
 * draw, so changes to them are gone on the next frame. The fakes behind the settings rows are
 * static and outlast the draw.
 */
#include "tools/kit_gallery/app_sheets_page.h"

#include <array>
#include <string>

#include "app/dialogs/info_sheets.h"
#include "app/dialogs/project_sheets.h"
#include "app/testing/studio_fakes.h"
#include "app/views/preferences/panel_cells.h"
#include "app/views/preferences/preference_selects.h"
#include "app/views/preferences/product_links.h"
#include "app/views/studio/title_bar.h"
#include "app/views/studio/title_brand.h"
#include "toolkit/ui/frame.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/fonts/heading_font.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

// A sheet's body on a card of the sheet's width.
template <typename Body>
void sheet_card(Ui& column, const char* caption, float width, Body&& body) {
    page_caption(column, caption);
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(column);
    Frame card = Frame::group(column.style());
    card.fill = theme.raised;
    card.inner_margin = Margin::same(22.0f);
    card.corner_radius = CornerRadius::same(14);
    column.allocate_ui_with_layout({width, 0.0f}, Layout::top_down(), [&](Ui& area) {
        area.set_min_width(width);
        card.show(area, [&](Ui& inner) {
            // The margin of 22 on both sides takes 44, so a 454 card leaves 410 for the body and
            // the 490 one leaves 446.
            inner.set_min_width(width - 44.0f);
            body(inner, inner.item_spacing());
        });
    });
    column.add_space(10.0f);
}

// Gives six bars, each font at three widths, so the same menu titles and brand can be compared as
// the room shrinks from 620 to 300.
void brands(Ui& column, std::span<const std::string> titles) {
    for (const bool barlow : {true, false}) {
        page_caption(column, barlow ? "Title brand in \"barlow\" 19, bar widths 620, 420 and 300"
                                    : "Title brand in the heading font 14 (no \"barlow\")");
        for (const float width : {620.0f, 420.0f, 300.0f}) {
            column.allocate_ui_with_layout({width, 36.0f}, Layout::left_to_right(Align::Center), [&](Ui& bar) {
                bar.painter().add(RectShape{bar.max_rect(), CornerRadius::same(4), Color32::from_rgb(11, 14, 20), {}, StrokeKind::Inside});
                TitleBrand brand = application_title_brand(bar, titles);
                // The brand is worked out in the usual way first and then restyled; passing its
                // own colour back means the font is what changes.
                if (!barlow) brand = with_brand_style(brand, ui_kit::heading_font(bar, 14.0f), brand.colour);
                show_title_brand(bar, brand);
            });
            column.add_space(4.0f);
        }
    }
}

// A studio-like page beneath, then the sheet `present` shows over it.
template <typename Present>
void present_project_sheet_over_page(Context& ctx, Present&& present, bool previewing = false) {
    Ui beneath = page_column(ctx, "gallery.app-sheet.page", 20, 500);
    page_caption(beneath, "Night Drive — Master bus");
    for (int i = 0; i < 10; ++i) page_caption(beneath, "Warm tape glue, gentle lift, −14 LUFS");
    StudioView view = testing::fake_studio_view(ui_kit::active_language(ctx));
    // Fills the optional with a default-made value; its presence is what sets this view apart from
    // the plain one.
    if (previewing) view.proposals.emplace();
    PageState page;
    UiActions actions;
    uint8_t keep_source = 0;
    ProjectSheetContext context{view, page, actions};
    // Called after the page is drawn, so the sheet has something beneath it. The state it gets is
    // local to this function, so present must not keep references to it.
    present(ctx, context, keep_source);
}

// The notices sheet's product rows: the product's own page and another slug's fall-back to the home page,
// plain, with a note, and with a button at widths where it must stack.
void product_link_rows(Ui& column) {
    ProductLinkTexts texts;
    texts.first = "Veltrane";
    texts.second = "0.1.1";
    texts.link = "ostrelsoftware.com";
    page_caption(column, "Product link rows: plain, other product, note, stacked with a button at 300");
    // Each row gets an id of its own, as equal ids would make the link widgets clash.
    draw_product_link_row(column, WidgetId::from_text("gallery.link.plain"), kProductSlug, texts, std::nullopt);
    draw_product_link_row(column, WidgetId::from_text("gallery.link.other"), "othertool", texts, std::nullopt);
    // The variants build on copies, so the name and link stay equal and a row differs from the one
    // before just by what is added.
    ProductLinkTexts noted = texts;
    noted.third = "Linux";
    noted.note = "Mix bus finishing";
    draw_product_link_row(column, WidgetId::from_text("gallery.link.note"), kProductSlug, noted, std::nullopt);
    ProductLinkTexts buttoned = noted;
    buttoned.button_label = "Notices";
    column.allocate_ui_with_layout({300.0f, 0.0f}, Layout::top_down(), [&](Ui& narrow) {
        draw_product_link_row(narrow, WidgetId::from_text("gallery.link.stacked"), kProductSlug, buttoned, std::nullopt);
    });
}

}  // namespace

void draw_app_sheets_page(Context& ctx, const Painter&, const GalleryResources&) {
    static testing::StudioFakes fakes;
    // The fakes live across frames; clearing here stops calls recorded in one draw from carrying
    // into the next.
    fakes.calls.clear();
    const ui_kit::LanguageCode language = ui_kit::active_language(ctx);
    StudioView view = testing::fake_studio_view(language);
    PageState page;
    UiActions actions;
    uint8_t keep_source = 0;
    ProjectSheetContext context{view, page, actions};

    Ui left = page_column(ctx, "gallery.app-sheets.left", 20, 500, 20, 1180);
    sheet_card(left, "Export", 454.0f, [&](Ui& body, Vec2 spacing) { show_export_body(body, spacing, context); });
    sheet_card(left, "Export while a mix is previewed", 454.0f,
               [&](Ui& body, Vec2 spacing) { show_export_choice_body(body, spacing, context, keep_source); });
    sheet_card(left, "Save project while a mix is previewed", 454.0f,
               [&](Ui& body, Vec2 spacing) { show_save_choice_body(body, spacing, context); });
    const std::array<std::string, 5> titles = title_bar_menu_titles(language, true);
    brands(left, titles);

    Ui right = page_column(ctx, "gallery.app-sheets.right", 560, 540, 20, 1180);
    SettingsSheetRows rows = fakes.settings_rows();
    // Both helpers take the rows and have to run before the card draws them; the lambda below
    // reads rows by reference, so it sees the finished set.
    use_preference_selects(rows);
    static bool settings_open = true;  // the cells close the sheet; the gallery keeps showing it
    use_panel_cells(rows, settings_open);
    sheet_card(right, "Settings", 490.0f,
               [&](Ui& body, Vec2 spacing) { show_settings_sheet(body, spacing, view, actions, rows); });
    // Beside the left column's widest title bars, which reach under this column.
    Ui links = page_column(ctx, "gallery.app-sheets.links", 660, 440, 420);
    // The widest title bar ends at 20 + 620 = 640, which the links column clears by starting at
    // 660.
    product_link_rows(links);
}

void draw_app_sheet_export_page(Context& ctx, const Painter&, const GalleryResources&) {
    present_project_sheet_over_page(ctx, [](Context& c, ProjectSheetContext& context, uint8_t& keep) {
        // The page state is new on every draw, so the flag has to be set again before the sheet is
        // presented.
        context.page.export_open = true;
        present_export_sheet(c, context, keep);
    });
}

// The same steps as the plain export page; the final true, which adds the proposals, is the sole
// difference.
void draw_app_sheet_export_choice_page(Context& ctx, const Painter&, const GalleryResources&) {
    present_project_sheet_over_page(
        ctx,
        [](Context& c, ProjectSheetContext& context, uint8_t& keep) {
            context.page.export_open = true;
            present_export_sheet(c, context, keep);
        },
        true);
}

void draw_app_sheet_save_choice_page(Context& ctx, const Painter&, const GalleryResources&) {
    present_project_sheet_over_page(ctx, [](Context& c, ProjectSheetContext& context, uint8_t&) {
        present_save_choice_sheet(c, context);
    });
}

void draw_app_sheet_settings_page(Context& ctx, const Painter&, const GalleryResources&) {
    static testing::StudioFakes fakes;
    fakes.calls.clear();
    present_project_sheet_over_page(ctx, [](Context& c, ProjectSheetContext& context, uint8_t&) {
        // The lambda can use fakes without capturing it because it is static; a plain local would
        // need a capture.
        present_settings_sheet(c, context.view, context.page, context.actions, fakes.settings_rows());
    });
}

void draw_app_sheet_hosted_shortcuts_page(Context& ctx, const Painter&, const GalleryResources&) {
    present_project_sheet_over_page(ctx, [](Context& c, ProjectSheetContext& context, uint8_t&) {
        // A second view is built for the sheet in the same language, so marking it hosted leaves
        // the view in the context as it was.
        StudioView view = testing::fake_studio_view(context.view.language);
        view.hosted = true;
        context.page.show_keyboard_shortcuts = true;
        show_info_sheets(c, view, context.page);
    });
}

}  // namespace veltrane::tools
