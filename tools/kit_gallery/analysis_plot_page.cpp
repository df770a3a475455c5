/*
 * Draws the spectrum page three times from one playing fixture: a large plot on the default tab
 * and two contour plots of different widths below. The fixture is built once and read without
 * changes, while the actions gathered by the plots are dropped when the function returns.
 */
#include "tools/kit_gallery/analysis_plot_page.h"

#include "app/panes/plot/spectrum_page.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/views/common/analysis_palette.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

const app_testing::StudioViewFixture& playing_fixture() {
    static const app_testing::StudioViewFixture fixture = app_testing::live_playing();
    return fixture;
}

}  // namespace

void draw_analysis_plot_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ctx(ctx);
    const AnalysisPalette colours = analysis_palette(build_studio_palette(theme.dark));
    painter.rect_filled(painter.clip_rect(), CornerRadius{}, colours.background);
    const StudioView& view = playing_fixture().view;
    Ui ui(ctx, UiOptions::at(painter.clip_rect()));
    StageTabState tabs;
    UiActions actions;

    page_heading(painter, theme, {24.0f, 16.0f},
                 "Overview page: the demo clip 2.5 s in (legend strip with the Presence reading, depth, original "
                 "line, processed fill, tone curve, nodes, Presence focused with its probe)");
    // Asked for before the plot is drawn. The id is built from the same ui that spectrum_page
    // receives, so "eq" and the Presence number have to match the ids made there.
    request_focus(ctx, ui.id().child("eq").child_number(static_cast<uint64_t>(ParamId::Presence)));
    spectrum_page(ui, view, Rect{{24.0f, 40.0f}, {1256.0f, 560.0f}}, tabs, actions);

    page_heading(painter, theme, {24.0f, 580.0f}, "Contour page with live cuts: 679 points wide (the legend drops "
                                                 "nothing without a reference) and 540 points wide");
    StageTabState contour{.selected = kContourTab};
    for (const Rect& area : {Rect{{24.0f, 604.0f}, {703.0f, 1004.0f}}, Rect{{740.0f, 604.0f}, {1280.0f, 1004.0f}}}) {
        // The two plots need different id names to keep their widgets apart; x 24 gives wide and
        // 740 gives narrow.
        Ui column = ui.child(area, Layout::top_down(), area.min.x < 500.0f ? "wide" : "narrow");
        spectrum_page(column, view, area, contour, actions);
    }
}

}  // namespace veltrane::tools
