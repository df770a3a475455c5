/*
 * Draws the stereo field view six times on a grid of two columns and three rows, each panel
 * pairing one prepared view with a listen mode. The prepared views and the phase record are built
 * once and shared by later draws. Each panel works on its own copy of a view, and the whole grid
 * runs inside the studio theme's scope.
 */
#include "tools/kit_gallery/stereo_field_page.h"

#include <vector>

#include "app/state/studio_palette.h"
#include "app/testing/phase_record.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/views/common/analysis_palette.h"
#include "app/views/field/stereo_field_view.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

struct Fixtures {
    app_testing::StudioViewFixture playing = app_testing::live_playing();
    app_testing::StudioViewFixture short_history = app_testing::live_playing();
    app_testing::StudioViewFixture offline = app_testing::offline_only();
    app_testing::StudioViewFixture bypass = app_testing::bypass_on();
    // The members are initialised before this body runs, so the live data is there to resize. It
    // is reached without a check and must exist.
    Fixtures() { short_history.live->trace_history.resize(120); }
};

const Fixtures& fixtures() {
    static const Fixtures f;
    return f;
}

// The view comes by value because one fixture serves several panels: the playing one is shown in
// modes 0 and 1, and setting the mode must not reach the shared copy.
void panel(Ui& ui, const Painter& painter, const ui_kit::KitTheme& theme, const Rect& rect, const char* heading,
           StudioView view, uint8_t listen_mode) {
    static const std::vector<float> phase = app_testing::sample_phase_record();
    page_heading(painter, theme, {rect.min.x, rect.min.y - 22.0f}, heading);
    painter.rect_filled(rect, CornerRadius::same(6), analysis_palette(theme).background);
    view.listen_mode = listen_mode;
    view.language = ui_kit::active_language(ui.ctx());
    // Whatever the view reports goes into this local and ends with the call.
    UiActions actions;
    // The heading also forms the id of the scope, so two panels with the same heading would share
    // ids.
    ui.scope_with_id(ui.id().child(heading), [&](Ui& inner) { stereo_field_view(inner, view, rect, actions, phase); });
}

}  // namespace

void draw_stereo_field_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    // The studio's palette over this page only, as the program installs it.
    const ui_kit::KitTheme theme = build_studio_palette(ui_kit::theme_for_ctx(ctx).dark);
    painter.rect_filled(painter.clip_rect(), CornerRadius{}, theme.surface);
    Ui root(ctx, UiOptions::at(painter.clip_rect()));
    const Fixtures& f = fixtures();
    const float w = 780.0f, h = 330.0f;
    // Columns step by 804 points and rows by 378; the 48 points between rows leave room for the
    // heading 22 points above each panel. at(1, 2, 560) spans x 828 to 1388 and y 796 to 1126.
    const auto at = [&](int column, int row, float width) {
        return Rect{{24.0f + column * (w + 24.0f), 40.0f + row * (h + 48.0f)},
                    {24.0f + column * (w + 24.0f) + width, 40.0f + row * (h + 48.0f) + h}};
    };
    ui_kit::with_scoped_theme(root, theme, nullptr, [&](Ui& ui) {
        panel(ui, painter, theme, at(0, 0, w), "Stereo, live (the demo clip playing)", f.playing.view, 0);
        panel(ui, painter, theme, at(1, 0, w), "Stereo, offline analysis", f.offline.view, 0);
        panel(ui, painter, theme, at(0, 1, w), "Mono, live with 120 trace points", f.short_history.view, 1);
        panel(ui, painter, theme, at(1, 1, w), "Mono, offline analysis", f.offline.view, 1);
        panel(ui, painter, theme, at(0, 2, w), "Bypass on while listening in mono", f.bypass.view, 1);
        panel(ui, painter, theme, at(1, 2, 560.0f), "Mono, left part under 285 points", f.playing.view, 1);
    });
}

}  // namespace veltrane::tools
