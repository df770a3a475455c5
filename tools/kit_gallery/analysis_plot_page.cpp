#include "tools/kit_gallery/analysis_plot_page.h"

#include <algorithm>
#include <string>

#include "app/testing/studio_view_fixtures.h"
#include "app/views/plot/analysis_palette.h"
#include "app/testing/overview_plot.h"
#include "app/views/scale/plot_scale.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/ui.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

const app_testing::StudioViewFixture& playing_fixture() {
    static const app_testing::StudioViewFixture fixture = app_testing::live_playing();
    return fixture;
}

FontId mono(float size) { return FontId{size, monospace_family()}; }

void draw_grid(const Painter& painter, const AnalysisPalette& colours, const PlotScale& s) {
    const float frequencies[] = {20,   30,   40,   50,   70,   100,  150,  200,  300,   400,   500,
                                 700,  1000, 1500, 2000, 3000, 4000, 5000, 7000, 10000, 15000, 20000};
    const struct {
        float frequency;
        const char* text;
    } labels[] = {{20, "20"},   {50, "50"},   {100, "100"}, {200, "200"},   {500, "500"},
                  {1000, "1k"}, {2000, "2k"}, {5000, "5k"}, {10000, "10k"}, {20000, "20k"}};
    for (float f : frequencies) {
        const float x = frequency_to_x(s, f);
        const bool labelled = std::any_of(std::begin(labels), std::end(labels), [&](auto& l) { return l.frequency == f; });
        painter.line_segment({x, s.top}, {x, s.bottom}, Stroke{1.0f, scale_colour(colours.grid, labelled ? 0.42f : 0.11f)});
    }
    for (const auto& l : labels) {
        painter.text({frequency_to_x(s, l.frequency), s.bottom + 13.0f}, Align2::center_center(), l.text, mono(10.5f),
                     colours.muted_text);
    }
    const int lowest = s.contour ? -16 : -8;
    for (int db = lowest; db <= lowest + 16; db += 4) {
        const float y = tone_to_y(s, static_cast<float>(db));
        const Color32 line = db == 0 ? scale_colour(colours.muted_text, 0.45f) : scale_colour(colours.grid, 0.42f);
        painter.line_segment({s.left, y}, {s.right, y}, Stroke{1.0f, line});
        std::string label = std::to_string(db);
        if (db > 0) label.insert(label.begin(), '+');
        painter.text({s.right + 10.0f, y}, Align2::left_center(), std::move(label), mono(10.5f), colours.muted_text);
    }
    for (int level = -72; level <= -12; level += 12) {
        painter.text({s.left - 8.0f, level_to_y(s, static_cast<float>(level))}, Align2::right_center(),
                     std::to_string(level), mono(10.5f), colours.muted_text);
    }
}

PlotScale plot_in(const Rect& area) {
    return {.left = area.min.x + 42.0f, .top = area.min.y + 43.0f, .right = area.max.x - 37.0f, .bottom = area.max.y - 27.0f};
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
                 "Overview plot: the demo clip 2.5 s in (depth, original line, processed fill, tone curve, nodes, "
                 "Presence focused with its probe)");
    const PlotScale overview = plot_in(Rect{{24.0f, 40.0f}, {1256.0f, 560.0f}});
    draw_grid(painter, colours, overview);
    request_focus(ctx, ui.id().child("eq").child_number(static_cast<uint64_t>(ParamId::Presence)));
    app_testing::show_overview_plot(ui, colours, view, overview, tabs, actions);

    page_heading(painter, theme, {24.0f, 580.0f}, "Contour view with live cuts: 600 points wide (labels with the band "
                                                 "frequency) and 461 points wide");
    const PlotScale wide = plot_in(Rect{{24.0f, 604.0f}, {703.0f, 1004.0f}});
    const PlotScale narrow = plot_in(Rect{{740.0f, 604.0f}, {1280.0f, 1004.0f}});
    for (PlotScale s : {wide, narrow}) {
        s.contour = true;
        draw_grid(painter, colours, s);
        app_testing::show_contour_plot(ui, colours, view, s, actions);
    }
}

}  // namespace veltrane::tools
