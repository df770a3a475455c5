// The page's bands are toolkit panels taken in a fixed order: the title band, the transport band (not in
// the plug-in editor, whose host owns the transport), the status band at the foot, then the central area
// with whatever room is left. The sheets come after everything they cover, and the keys last, once every
// widget has had its chance to take them.

#include "app/page/studio_page.h"

#include "app/dialogs/app_modals.h"
#include "app/dialogs/info_sheets.h"
#include "app/dialogs/settings_rows.h"
#include "app/page/page_keys.h"
#include "app/page/studio_centre.h"
#include "app/panes/title_bar/title_bar_frame.h"
#include "app/panes/transport/transport_panel.h"
#include "app/state/studio_palette.h"
#include "app/views/studio/title_bar.h"
#include "toolkit/ui/panel.h"
#include "ui_kit/shell/window_edges.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {

UiActions draw_studio_page(toolkit::Ui& ui, const StudioView& view, PageState& page, std::string& failure) {
    UiActions actions;
    toolkit::Context& ctx = ui.ctx();
    const bool dark = ui_kit::theme_for_ui(ui).dark;

    show_title_bar_menus(ui, view, page, actions, title_bar_frame);
    if (!view.hosted) {
        // After the title band: the edge test leaves alone the window buttons drawn in this frame.
        ui_kit::hit_test_window_edges(ctx);
        show_transport_panel(ui, view, page, actions);
    }
    StatusBarSpec status{"veltrane-statusbar", {}};
    status.status.message = view.status;
    status.status.right_text = view.device_line;
    show_status_bar_panel(ui, status);

    toolkit::Frame centre;
    centre.fill = build_studio_palette(dark).background;
    toolkit::CentralPanel panel;
    panel.id = toolkit::WidgetId::from_text("vlt.central");
    panel.frame = centre;
    panel.show(ctx, [&](toolkit::Ui& body) { studio_panel_body(body, {view, page, actions}); });

    const SettingsSheetRows rows = program_settings_rows(page);
    AppModalFrame modals{view, page, failure, actions, rows};
    show_app_modals(ctx, modals);
    show_info_sheets(ctx, view, page);
    handle_page_keys(ctx, view, page, actions, !failure.empty());
    return actions;
}

}  // namespace veltrane
