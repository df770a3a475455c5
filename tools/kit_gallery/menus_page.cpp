#include "tools/kit_gallery/menus_page.h"

#include <string>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/frame.h"
#include "toolkit/ui/interaction.h"
#include "toolkit/ui/label.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/menu/menu_bar.h"
#include "ui_kit/menu/menu_records.h"
#include "ui_kit/menu/menu_row.h"
#include "ui_kit/testing/fake_app_catalog.h"
#include "ui_kit/testing/fake_menus.h"
#include "ui_kit/theme/theme_lookup.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::IconId;
using ui_kit::MenuRow;

Ui region_at(Context& ctx, const char* name, Rect rect) {
    UiOptions options = UiOptions::at(rect);
    options.id = WidgetId::from_text(name);
    return Ui(ctx, options);
}

void menus_caption(Ui& ui, const std::string& text) {
    Label(text).sized(11.0f).coloured(ui_kit::theme_for_ui(ui).text_muted).show(ui);
    ui.add_space(4);
}

// The ids the script needs, read from the menus' records of the previous frames.
std::optional<WidgetId> heading_of(Context& ctx, WidgetId bar_region, size_t index) {
    const auto* headings = ui_kit::completed_bar_list(ctx, ui_kit::menu_bar_key(bar_region));
    if (headings == nullptr || headings->size() <= index) return std::nullopt;
    return (*headings)[index].id;
}

std::optional<WidgetId> row_of(Context& ctx, WidgetId menu, size_t index) {
    const auto state = ui_kit::read_menu_keyboard_state(ctx, ui_kit::menu_keyboard_key(menu));
    if (!state || state->rows.size() <= index) return std::nullopt;
    return state->rows[index].id;
}

// The scripted input, one step after each pass is drawn, the pass run again where the frame allows it (the
// screenshot is taken by the fourth frame): a keyboard click on File (its first row takes the focus), one
// on its "Recent projects" row (the submenu opens with its first entry focused), then the focus moves to
// the View heading, whose ring shows while File stays open.
void run_script(Context& ctx, WidgetId bar_region) {
    static int step = 0;
    const std::optional<WidgetId> file = heading_of(ctx, bar_region, 0);
    if (!file || step == 5) return;
    const WidgetId file_menu = ui_kit::heading_popup_id(*file);
    const std::optional<WidgetId> recent = row_of(ctx, file_menu, 2);
    const int before = step;
    if (step == 0) {
        simulate_click(ctx, *file);
        step = 1;
    } else if (step == 1 && recent) {
        simulate_click(ctx, *recent);
        step = 2;
    } else if (step == 2 && recent && ui_kit::read_open_submenu(ctx, file_menu) == ui_kit::submenu_id(*recent)) {
        step = 3;  // the submenu shows from its next pass and focuses its first entry there
    } else if (step == 3) {
        if (const auto view = heading_of(ctx, bar_region, 3)) request_focus(ctx, *view);
        step = 4;
    } else if (step == 4) {
        step = 5;  // one more frame, in which the focused heading draws its resting look
    }
    if (step != before && ctx.completed_passes() + 1 < ctx.max_passes()) ctx.request_discard("gallery script step");
    ctx.request_repaint();
}

// A menu body drawn in place, in the menu style, for rows that the open popups above do not show.
template <typename F>
void menu_body(Context& ctx, const char* name, Rect rect, const std::string& title, F&& rows) {
    Ui ui = region_at(ctx, name, rect);
    menus_caption(ui, title);
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(ui);
    ui_kit::apply_menu_settings(theme, ui.style_mut());
    ui.set_max_width(260.0f);
    Frame::menu(ui.style()).show(ui, rows);
}

MenuRow row(const ui_kit::TextCatalog& catalog, std::string_view text, IconId icon) {
    MenuRow r = ui_kit::menu_row_label(std::string(ui_kit::translate_text(catalog, text)));
    r.icon = icon;
    return r;
}

}  // namespace

void draw_menus_page(Context& ctx, const Painter& /*painter*/, const GalleryResources& /*res*/) {
    static ui_kit::testing::FakeTitleBar bar;
    bar.language = ui_kit::active_language(ctx);
    const ui_kit::TextCatalog catalog = ui_kit::testing::fake_app_catalog(bar.language);
    const ui_kit::KeyShortcut ctrl_up{Modifiers::with_ctrl(), Key::ArrowUp};

    // The rows in their states, left to right below the open menus.
    menu_body(ctx, "gallery.menus.edit", {{20, 400}, {300, 740}}, "Rows: disabled, shortcuts, Ctrl+↑", [&](Ui& ui) {
        MenuRow undo = row(catalog, "Undo", IconId::Undo);
        undo.enabled = false;
        undo.shortcut = ui_kit::KeyShortcut{Modifiers::with_ctrl(), Key::Z};
        ui_kit::show_menu_row(ui, true, undo);
        MenuRow copy = row(catalog, "Copy settings", IconId::Copy);
        copy.shortcut = ui_kit::KeyShortcut{Modifiers::with_ctrl(), Key::C};
        ui_kit::show_menu_row(ui, true, copy);
        MenuRow raise = row(catalog, "Raise ceiling", IconId::ArrowUp);
        raise.shortcut = ctrl_up;
        ui_kit::show_menu_row(ui, true, raise);
    });
    menu_body(ctx, "gallery.menus.listen", {{330, 400}, {610, 740}}, "Listening modes: the current one checked",
              [&](Ui& ui) { ui_kit::testing::listen_mode_items(ui, catalog, ui_kit::testing::ListenMode::Mono, bar.actions); });
    menu_body(ctx, "gallery.menus.preset", {{640, 400}, {920, 740}}, "Preset context menu: a danger row", [&](Ui& ui) {
        ui_kit::show_menu_row(ui, true, row(catalog, "Favorites", IconId::Star));
        ui_kit::show_menu_row(ui, true, row(catalog, "Rename", IconId::Pencil));
        MenuRow remove = row(catalog, "Delete", IconId::Trash);
        remove.danger = true;
        ui_kit::show_menu_row(ui, true, remove);
    });

    // The title bar last, so that its popups lie over the page.
    Ui top = region_at(ctx, "gallery.menus.bar", {{20, 20}, {1160, 60}});
    ui_kit::testing::show_fake_title_bar(top, bar);
    run_script(ctx, *bar.bar_id);
}

}  // namespace veltrane::tools
