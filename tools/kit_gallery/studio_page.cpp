/*
 * Draws the title bar band across the top and three columns of studio pieces below it, all fed
 * from one fake view. The fakes persist between draws, but their records are emptied at the start
 * of each one. The sections share one action sink, which is dropped when the page returns. A
 * section that needs another state changes its own copy of the view, so the order of the columns
 * doesn't affect what they show.
 */
#include "tools/kit_gallery/studio_page.h"

#include <string>
#include <vector>

#include "app/testing/studio_fakes.h"
#include "app/text/app_catalog.h"
#include "app/views/common/toolbar_buttons.h"
#include "app/views/library/library_header.h"
#include "app/views/preferences/settings_sheet_body.h"
#include "app/views/studio/title_bar.h"
#include "toolkit/ui/layout.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::tools {
namespace {

using toolkit::Ui;
using ui_kit::IconId;

// One toolbar as the studio draws it: each control in a scope region of its own.
void toolbar(Ui& column, const StudioView& view, bool reference, bool text_mode, bool enabled) {
    column.horizontal([&](Ui& row) {
        // Wraps a control in its own child region of the row; the callable runs at once, so
        // capturing locals by reference is fine.
        const auto scoped = [&](auto&& control) { row.scope([&](Ui& scope) { control(scope); }); };
        scoped([&](Ui& s) {
            toolbar_reference_button(s, reference_button_spec(view.language, reference), text_mode, view.language,
                                     reference, enabled);
        });
        scoped([&](Ui& s) {
            toolbar_match_tone_button(s, match_tone_button_spec(view.language), text_mode, view.language, enabled);
        });
        // Needs both the toolbar's flag and an undo step in the fake program, so the button can be
        // disabled even in a row captioned without "disabled". Redo follows the same rule.
        scoped([&](Ui& s) { toolbar_history_button(s, enabled && view.program.can_undo, IconId::Undo, view.language, "Undo"); });
        scoped([&](Ui& s) { toolbar_history_button(s, enabled && view.program.can_redo, IconId::Redo, view.language, "Redo"); });
    });
}

void toolbar_column(Ui& column, const StudioView& view, UiActions& actions) {
    // Gives four toolbars in this order: text enabled, text disabled, icons enabled, icons
    // disabled.
    for (const bool text_mode : {true, false}) {
        for (const bool enabled : {true, false}) {
            page_caption(column, std::string(text_mode ? "Text buttons" : "Icon buttons") +
                                     (enabled ? ", Reference selected" : ", disabled"));
            // Reference is passed as selected to the disabled toolbars too, though their captions
            // don't mention it.
            toolbar(column, view, true, text_mode, enabled);
        }
    }
    page_caption(column, "Report apply button");
    ui_kit::ButtonSpec apply;
    apply.label = "Apply";
    apply.style = ui_kit::ControlStyle::Primary;
    apply.leading_icon = IconId::Check;
    column.horizontal([&](Ui& row) { assist_apply_button(row, apply, "Keep the proposed settings", actions, true); });
}

void library_column(Ui& column, const StudioView& view, testing::StudioFakes& fakes, UiActions& actions) {
    // The headers edit these through pointers, so they are static to keep typed text, an open
    // search and the chosen group from one draw to the next.
    static std::string query = "warm";
    static bool search_open = true;
    static size_t group = 0;
    static size_t quiet_group = 1;
    // Both group select headers use this flag and the query below it, so opening the search or
    // typing in one shows in the other. Their chosen groups are separate.
    static bool closed_search = false;
    static std::string empty_query = "bright";
    // The chosen values are indexes into this list: group starts at 0, "All presets", and
    // quiet_group at 1, "Favorites".
    const std::vector<ui_kit::SelectOption> groups = {{std::nullopt, "All presets"}, {std::nullopt, "Favorites"},
                                                      {std::nullopt, "Mastering"}};
    const std::string placeholder = "Search presets";
    const auto header = [&](const char* caption, std::string* text, bool* open, size_t* chosen, bool bordered) {
        page_caption(column, caption);
        column.scope([&](Ui& region) {
            // Set before the header is laid out, since the tools column is wider, at 360 points.
            region.set_max_width(260.0f);
            library_header_row(region, {placeholder, std::string(translate_app_text(view.language, "Clear search")),
                                        text, open, groups, chosen, bordered, fakes.header_buttons()});
        });
    };
    header("Library header, searching", &query, &search_open, &group, true);
    header("Library header, group select (bordered)", &empty_query, &closed_search, &group, true);
    header("Library header, group select (quiet)", &empty_query, &closed_search, &quiet_group, false);
    page_caption(column, "Empty library, save form");
    // The flag picks the variant: true here for the save form, false below for a search without
    // results.
    column.scope([&](Ui& region) { library_empty_state(region, true, view.language, actions); });
    page_caption(column, "No search results");
    // A true result empties the query behind both select headers; the first header's "warm" is
    // left alone.
    column.scope([&](Ui& region) { if (library_empty_state(region, false, view.language, actions)) empty_query.clear(); });
}

// The view is taken by value, so the dropout count stays out of the hosted column, which is drawn
// afterwards from the same source view.
void settings_column(Ui& column, StudioView view, testing::StudioFakes& fakes, UiActions& actions) {
    const SettingsSheetRows rows = fakes.settings_rows();
    view.input_dropouts = 3;
    page_caption(column, "Settings, standalone, 3 input dropouts");
    column.scope([&](Ui& body) { show_settings_sheet_body(body, view, actions, rows); });
}

void hosted_column(Ui& column, StudioView view, testing::StudioFakes& fakes, UiActions& actions) {
    // Set on this function's copy before the body is drawn; the standalone column keeps the value
    // it was given.
    view.hosted = true;
    page_caption(column, "Settings, hosted in a plug-in");
    column.scope([&](Ui& body) { show_settings_sheet_body(body, view, actions, fakes.settings_rows()); });
    page_caption(column, "Device status while scanning");
    // The first field is true for the scanning line and false for the one after it; the second
    // stays 0 in both.
    column.horizontal([&](Ui& line) { device_status_row(line, {true, 0}, view.language, actions); });
    page_caption(column, "Device status, live input on");
    view.live = true;
    column.horizontal([&](Ui& line) { device_status_row(line, {false, 0}, view.language, actions); });
}

}  // namespace

void draw_studio_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    static testing::StudioFakes fakes;
    // Has to come before any drawing: the fakes are static, so records from the last draw would
    // otherwise still be there.
    fakes.calls.clear();
    fakes.title_bars.clear();
    UiActions actions;
    const StudioView view = testing::fake_studio_view(ui_kit::active_language(ctx));
    // Made anew for each draw, so a change the menus make to it doesn't last into the next one.
    PageState page_state;
    {
        // The block ends this column's Ui before the others are created. The band is 44 points
        // tall and the columns start at 60, which leaves 16 between them.
        Ui page = page_column(ctx, "gallery.studio.band", 0, 1500, 0, 44);
        show_title_bar_menus(page, view, page_state, actions, fakes.title_bar_frame());
    }
    // The toolbars and the library go into the same column one after the other, so the library
    // starts wherever the toolbars end. The columns span 20 to 380, 410 to 930 and 960 to 1480,
    // with gaps of 30.
    Ui tools = page_column(ctx, "gallery.studio.toolbar", 20, 360, 60, 1040);
    toolbar_column(tools, view, actions);
    library_column(tools, view, fakes, actions);
    Ui settings = page_column(ctx, "gallery.studio.settings", 410, 520, 60, 1040);
    settings_column(settings, view, fakes, actions);
    Ui hosted = page_column(ctx, "gallery.studio.hosted", 960, 520, 60, 1040);
    hosted_column(hosted, view, fakes, actions);
}

}  // namespace veltrane::tools
