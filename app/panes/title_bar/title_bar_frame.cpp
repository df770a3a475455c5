/*
 * Fills the title band each frame: it first senses the whole band for double clicks and drags,
 * then lays out title, menus, hosted toolbar and window buttons over it. The left part gets the
 * width that `window_button_reserve` leaves, and the buttons go into a strip at the right end.
 * Nothing is kept between frames; results go out through the pointers in `TitleBarFrame`, through
 * page flags and actions, or as viewport commands.
 */
#include "app/panes/title_bar/title_bar_frame.h"

#include <algorithm>
#include <iterator>

#include "app/panes/transport/toolbar.h"
#include "app/text/app_catalog.h"
#include "app/views/common/studio_menus.h"
#include "app/views/studio/title_brand.h"
#include "ui_kit/menu/kit_menus.h"
#include "ui_kit/menu/menu_bar.h"
#include "ui_kit/menu/menu_popup.h"
#include "ui_kit/shell/window_controls.h"
#include "ui_kit/shell/window_edges.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

// The five menus in the order of the frame's titles: File (or Presets), Edit, Listen, View, Help.
void title_bar_menus(toolkit::Ui& ui, const TitleBarFrame& frame) {
    const StudioView& view = *frame.view;
    PageState& page = *frame.page;
    UiActions& actions = *frame.actions;
    using Items = void (*)(toolkit::Ui&, const StudioView&, PageState&, UiActions&);
    // Index i picks both the title and its items, so this order must match `menu_titles`. Help is
    // the fifth title, at index 4, and stands apart because its items report through flags instead
    // of taking the page and actions.
    constexpr Items kItems[] = {file_menu_items, edit_menu_items, listen_menu_items, view_menu_items};
    ui_kit::show_menu_strip(ui, frame.menu_titles, [&](toolkit::Ui& headings) {
        for (size_t i = 0; i < std::size(kItems); ++i)
            ui_kit::show_menu_popup(headings, frame.menu_titles[i],
                                    [&](toolkit::Ui& menu) { kItems[i](menu, view, page, actions); });
        ui_kit::show_menu_popup(headings, frame.menu_titles[std::size(kItems)], [&](toolkit::Ui& menu) {
            ui_kit::HelpMenuFlags flags;
            ui_kit::help_menu_items(menu, app_catalog(view.language), flags);
            // Or-ing keeps a sheet that is already open: `flags` starts fresh in each call, so
            // plain assignment would clear the page's flag whenever nothing was picked.
            page.show_keyboard_shortcuts |= flags.show_shortcuts;
            page.show_about |= flags.show_about;
        });
    });
}

}  // namespace

float window_button_reserve(uint8_t mode) { return mode == kTitleBarNoWindowControls ? 0.0f : ui_kit::kWindowControlsWidth; }

void title_bar_frame(toolkit::Ui& ui, const TitleBarFrame& frame) {
    // Set before the content is laid out, so the controls placed in this Ui take the 26-point row
    // height.
    ui.style_mut().spacing.interact_size.y = kTitleRowHeight;
    toolkit::Context& ctx = ui.ctx();
    // The whole band, margins included: the band's clip is its own rectangle.
    const toolkit::Sense sense = frame.drag_allowed ? toolkit::Sense{true, true, false} : toolkit::Sense::hover();
    // With dragging disallowed the band senses hover alone, so neither branch below sends a
    // command.
    const toolkit::Response bar = ui.interact(ui.clip_rect(), toolkit::WidgetId::from_text(kTitleBarDragId), sense);
    if (bar.double_clicked) {
        // Asks for the opposite of the current state: a maximised window gets false and is
        // restored. The drag is tested in the `else`, so one frame sends at most one of the two
        // requests.
        ctx.send_viewport_command(toolkit::viewport_command::Maximize{!frame.maximized});
    } else if (bar.drag_started) {
        ui_kit::start_native_window_drag(ctx, ui_kit::HitTestCode::Caption);
    }
    title_bar_content(ui, frame);
}

void title_bar_content(toolkit::Ui& ui, const TitleBarFrame& frame) {
    const StudioView& view = *frame.view;
    // Taken before the left part is allocated, because that allocation uses up room and the button
    // strip below is measured from the full area.
    const toolkit::Rect area = ui.available_rect();
    const float reserve = window_button_reserve(frame.mode);
    // An 800-point area with the 55-point reserve leaves 745 for the left part; a 40-point area
    // would give -15, which is held at 0.
    const float left_width = std::max(0.0f, area.width() - reserve);
    ui.allocate_ui_with_layout({left_width, kTitleRowHeight}, toolkit::Layout::left_to_right(toolkit::Align::Center),
                               [&](toolkit::Ui& left) {
                                   TitleBrand brand = application_title_brand(left, frame.menu_titles);
                                   if (!view.hosted) brand.tag = view.title;
                                   // The flag is raised on a click and not lowered otherwise;
                                   // clearing it is up to the caller.
                                   if (show_title_brand(left, brand).clicked) *frame.changed = 1;
                                   // The band is dark in either theme: its menus are drawn in the dark theme.
                                   ui_kit::with_scoped_theme(left, ui_kit::dark_theme(), nullptr,
                                                             [&](toolkit::Ui& menus) { title_bar_menus(menus, frame); });
                                   // Drawn outside the dark scope above, so the toolbar keeps the
                                   // theme of the surrounding Ui.
                                   if (view.hosted) draw_toolbar(left, view, *frame.page, *frame.actions);
                               });
    if (frame.mode != kTitleBarOwnChrome) return;  // mode 1 keeps the room empty
    // Measured back from the right edge: with the area ending at 1168, the strip runs from 1113 to
    // 1168. It keeps its place even when the left part overruns its width.
    const toolkit::Rect strip{{area.max.x - reserve, area.min.y}, {area.max.x, area.min.y + kTitleRowHeight}};
    toolkit::Ui buttons = ui.child(strip, toolkit::Layout::left_to_right(toolkit::Align::Center), "window-buttons");
    const bool close = ui_kit::show_window_controls(buttons, ui_kit::dark_theme(), frame.maximized,
                                                    ui.ctx().viewport().focused,
                                                    ui_kit::window_control_texts(view.language));
    if (close) *frame.result = true;
}

}  // namespace veltrane
