/*
 * Builds the title bar in two steps. show_title_bar_menus gathers titles, colours and pointers
 * into a TitleBarFrame; show_title_bar_panel draws the band and lets the content callback fill it.
 * The callback answers through the frame's result and changed pointers, which are read once the
 * panel has returned, to update the page state and perhaps queue Quit. Several of those pointers
 * lead to locals, so the content must not keep them.
 */
#include "app/views/studio/title_bar.h"

#include "app/text/app_catalog.h"
#include "toolkit/ui/panel.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/painters/surface_painters.h"

namespace veltrane {

namespace {

constexpr toolkit::Color32 kBandFill{11, 14, 20, 255};
// Premultiplied white at alpha 14 over a dark fill, at alpha 110 over a light one.
constexpr toolkit::Color32 kFaintHighlight{14, 14, 14, 14};
constexpr toolkit::Color32 kBrightHighlight{110, 110, 110, 110};
// The window buttons' labels are handed over as they are: the frame names its buttons itself.
constexpr std::array<std::string_view, 4> kWindowButtons = {"Close", "Minimize", "Maximize", "Restore"};

}  // namespace

std::array<std::string, 5> title_bar_menu_titles(ui_kit::LanguageCode language, bool hosted) {
    return {hosted ? std::string(translate_app_text(language, "Presets"))
                   : std::string(ui_kit::translate_kit_key(language, "menu.file")),
            std::string(ui_kit::translate_kit_key(language, "menu.edit")),
            std::string(translate_app_text(language, "Listen")), std::string(translate_app_text(language, "View")),
            std::string(ui_kit::translate_kit_key(language, "menu.help"))};
}

void show_title_bar_menus(toolkit::Ui& region, const StudioView& view, PageState& page, UiActions& actions,
                          const TitleBarContent& content) {
    ui_kit::ChromeColours colours = ui_kit::chrome_colours(region.ctx());
    // Replaces the fill in both themes; its red of 11 also makes the panel choose the faint
    // highlight.
    colours.fill = kBandFill;
    const std::array<std::string, 5> titles = title_bar_menu_titles(view.language, view.hosted);
    uint8_t changed = 0;
    bool result = false;
    TitleBarFrame frame;
    frame.mode = view.hosted ? kTitleBarNoWindowControls : kTitleBarOwnChrome;
    frame.menu_titles = titles;
    frame.window_buttons = kWindowButtons;
    frame.colours = colours;
    frame.result = &result;
    frame.view = &view;
    frame.changed = &changed;
    frame.page = &page;
    frame.actions = &actions;
    const bool close = show_title_bar_panel(region.ctx(), frame, content);
    page.title_bar_changed |= changed;
    // Tests this frame's byte, not the page's: that one gathers bits, and an old one would open
    // the sheet again on each frame.
    if (changed != 0) page.show_about = true;
    // A close request inside a host is dropped.
    if (close && !view.hosted) actions.push_back(ui_action::Quit{});
}

bool show_title_bar_panel(toolkit::Context& ctx, TitleBarFrame frame, const TitleBarContent& content) {
    bool own_result = false;
    // The frame is a copy, so this does not alter the caller's.
    if (frame.result == nullptr) frame.result = &own_result;
    // The viewport reports not maximized until the shell knows better.
    frame.maximized = ctx.viewport().maximized;
    // Overrides whatever the caller set; the mode alone decides.
    frame.drag_allowed = frame.mode == 0;

    toolkit::Frame band;
    band.inner_margin = {14, 12, 9, 9};
    band.fill = frame.colours.fill;
    toolkit::TopBottomPanel panel;
    panel.id = toolkit::WidgetId::from_text("ostrel-window-titlebar");
    panel.exact_height = kTitleBarHeight;
    panel.frame = band;
    const toolkit::Rect r = panel.show(ctx, [&](toolkit::Ui& ui) { content(ui, frame); }).first.rect;

    // Comes after the panel because the band's rect is known only from its result.
    const toolkit::Painter painter = ctx.layer_painter(toolkit::LayerId::background());
    ui_kit::paint_inner_highlight(painter, r, 0, 0, frame.colours.fill.r < 128 ? kFaintHighlight : kBrightHighlight);
    painter.line_segment({r.min.x, r.max.y}, {r.max.x, r.max.y}, {1.0f, frame.colours.border});
    return *frame.result;
}

}  // namespace veltrane
