/*
 * Shows the whole analysis panel as ten separate gallery pages, picked by a template number that
 * indexes one table of fixture and tab. A page looks up its row, takes a copy of the matching demo
 * view, sets the stage tab and draws the panel over the full clip area. The fixtures are shared
 * between pages and live until the program ends, while tab state and actions are made afresh per
 * draw.
 */
#include "tools/kit_gallery/analysis_panel_page.h"

#include <array>

#include "app/panes/plot/analysis_panel.h"
#include "app/state/studio_palette.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/views/common/analysis_palette.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

enum class Fixture { Playing, Offline, Bypass, Reference };

struct PanelVariant {
    Fixture fixture;
    uint8_t tab;
};
// The position here is the page number, so new rows belong at the end: inserting one would
// renumber the pages after it.
constexpr std::array<PanelVariant, 10> kVariants = {{{Fixture::Playing, 0},
                                                     {Fixture::Playing, 1},
                                                     {Fixture::Playing, 2},
                                                     {Fixture::Playing, 4},
                                                     {Fixture::Playing, 5},
                                                     {Fixture::Playing, 6},
                                                     {Fixture::Offline, 0},
                                                     {Fixture::Bypass, 0},
                                                     {Fixture::Reference, 0},
                                                     {Fixture::Playing, 3}}};

// Each fixture renders or analyses the demo clip: made once, on first use.
const app_testing::StudioViewFixture& fixture(Fixture which) {
    // Each static sits in its own scope, so a page builds just the fixture it shows. Playing
    // leaves the switch and takes the final return.
    switch (which) {
        case Fixture::Offline: {
            static const auto f = app_testing::offline_only();
            return f;
        }
        case Fixture::Bypass: {
            static const auto f = app_testing::bypass_on();
            return f;
        }
        case Fixture::Reference: {
            static const auto f = app_testing::reference_loaded();
            return f;
        }
        case Fixture::Playing:
            break;
    }
    static const auto f = app_testing::live_playing();
    return f;
}

void draw_variant(Context& ctx, const Painter& painter, const PanelVariant& variant) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ctx(ctx);
    const AnalysisPalette colours = analysis_palette(build_studio_palette(theme.dark));
    painter.rect_filled(painter.clip_rect(), CornerRadius{}, colours.background);
    Ui ui(ctx, UiOptions::at(painter.clip_rect()));
    // New on each draw, so a tab picked in the panel does not outlast the frame and the page keeps
    // showing its variant.
    StageTabState tabs;
    tabs.selected = variant.tab;
    UiActions actions;
    // Copied because the language may be overwritten below; the shared fixture keeps its own for
    // later draws. With no active language, that one stays in force.
    StudioView view = fixture(variant.fixture).view;
    if (const ui_kit::LanguageCode language = ui_kit::active_language(ctx); language != ui_kit::language::None) {
        view.language = language;
    }
    analysis_panel(ui, view, tabs, actions);
}

}  // namespace

template <int Variant>
void draw_analysis_panel_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    draw_variant(ctx, painter, kVariants[Variant]);
}

// The template body is in this source alone, so a page links only if it is instantiated here; a
// new table row needs its own line.
template void draw_analysis_panel_page<0>(Context&, const Painter&, const GalleryResources&);
template void draw_analysis_panel_page<1>(Context&, const Painter&, const GalleryResources&);
template void draw_analysis_panel_page<2>(Context&, const Painter&, const GalleryResources&);
template void draw_analysis_panel_page<3>(Context&, const Painter&, const GalleryResources&);
template void draw_analysis_panel_page<4>(Context&, const Painter&, const GalleryResources&);
template void draw_analysis_panel_page<5>(Context&, const Painter&, const GalleryResources&);
template void draw_analysis_panel_page<6>(Context&, const Painter&, const GalleryResources&);
template void draw_analysis_panel_page<7>(Context&, const Painter&, const GalleryResources&);
template void draw_analysis_panel_page<8>(Context&, const Painter&, const GalleryResources&);
template void draw_analysis_panel_page<9>(Context&, const Painter&, const GalleryResources&);

}  // namespace veltrane::tools
