/*
 * Paints three gallery pages in immediate mode, so each call rebuilds its picture from constant
 * tables. The transport and toolbar pages share one path: a table row becomes a StudioView through
 * case_view, and draw_bar_cases fills a panel, opens a region inside it and hands the view to the
 * app's own bar code. The sample analysis and live state lie in a static fixture, since the views
 * point into it. The status page has its own small table, draws its lines the same way, then adds
 * the real panel in a region covering the screen.
 */
#include "tools/kit_gallery/transport_bars_page.h"

#include <iterator>
#include <memory>
#include <string>

#include "app/panes/transport/toolbar.h"
#include "app/panes/transport/transport_panel.h"
#include "app/testing/timeline_fixture.h"
#include "core/mixbus/patch.h"
#include "engine/analysis/live_view_state.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using toolkit::Color32;
using toolkit::Rect;

constexpr float kTransportBarsLeft = 24.0f;
constexpr float kPanelMargin = 14.0f;
// Vertical step from one case to the next: the caption takes 18 points and the panel 44, so 76
// leaves 14 points before the next caption. A taller panel needs a larger step, or the rows
// overlap.
constexpr float kTransportBarsRowHeight = 76.0f;

// The tables below fill this by position, so the field order is part of their meaning. Put new
// fields at the end with a default; one inserted between the flags would shift the later values,
// and bool to bool shifts compile without complaint.
struct BarCase {
    const char* caption;
    float width;  // the bar's, inside the panel's margins
    bool playing = false;
    bool live = false;
    bool german = false;
    bool looped = false;
    bool job = false;
    bool reference = false;
    bool hosted = false;
    bool library_hidden = false;
    // Going by the captions of the rows that set it, 1 is Mono, 2 is Sides and 3 is Delta; rows
    // that leave it out get 0.
    uint8_t listen_mode = 0;
    bool bypass = false;
};

// Widths are the window's less two 14-point margins: 1180 - 28 = 1152 and 900 - 28 = 872. The
// caption is also the source of the region's id, so it must differ from the others on the page.
const BarCase kTransportCases[] = {
    {"1152 wide (1180 window), playing, loudness matched", 1152.0f, true},
    {"872 wide (900 window), playing, the louder passage looped", 872.0f, true, false, false, true},
    {"872 wide, paused, a job running, Sides", 872.0f, false, false, false, false, true, false, false, false, 2},
    {"560 wide, playing: icon forms", 560.0f, true},
    {"German, 1152 wide, playing, Bypass on", 1152.0f, true, false, true, false, false, false, false, false, 0, true},
    {"German, 872 wide, paused", 872.0f, false, false, true},
};

// The plug-in row sets hosted, the seventh flag after the width, and leaves the rest false; its
// 900 points are the bar's own width, with the margins added outside it.
const BarCase kToolbarCases[] = {
    {"1152 wide, live input, a reference loaded", 1152.0f, false, true, false, false, false, true},
    {"872 wide, live input, library hidden, Mono", 872.0f, false, true, false, false, false, true, false, true, 1},
    {"560 wide, live input, a reference loaded: icon forms", 560.0f, false, true, false, false, false, true},
    {"900 wide, in the plug-in editor, no reference", 900.0f, false, false, false, false, false, false, true},
    {"German, 1152 wide, live input, a reference loaded", 1152.0f, false, true, true, false, false, true},
    {"German, 872 wide, live input, Delta", 872.0f, false, true, true, false, false, true, false, false, 3},
};

// What the bars read, kept for the page's life.
struct BarFixture {
    TrackAnalysis analysis = app_testing::timeline_fixture_analysis();
    // On the heap, with the fixture as the owner; views get the raw pointer and must not outlive
    // it.
    std::unique_ptr<LiveViewState> live = std::make_unique<LiveViewState>();
    BarFixture() { live->current_meters.match_gain = 1.5f; }
};

// Turns a table row into the state a bar reads. The returned view holds pointers into the fixture,
// not copies, so the fixture has to outlive it; a temporary passed here would leave them dangling.
StudioView case_view(const BarCase& c, const BarFixture& fixture, ui_kit::LanguageCode page_language) {
    StudioView view;
    // A German row overrides the page's language; the others follow it, so the page can be drawn
    // in another language without touching the table.
    view.language = c.german ? ui_kit::language::German : page_language;
    view.analysis = &fixture.analysis;
    view.live_view = fixture.live.get();
    view.duration = 214.6f;
    view.position = 0.43f;
    view.playing = c.playing;
    view.live = c.live;
    view.hosted = c.hosted;
    view.job_active = c.job;
    view.compare = 1;
    view.listen_mode = c.listen_mode;
    view.program.can_undo = true;
    // The reference is the same analysis as the track itself, which is enough to put the bar in
    // its reference-loaded state.
    if (c.reference) view.reference = &fixture.analysis;
    if (c.looped) view.selection = fixture.analysis.loudest_passage;
    // Written for both outcomes, so the view does not depend on what the effective patch holds by
    // default.
    set_patch_value(view.program.effective, ParamId::Bypass, c.bypass ? 1.0f : 0.0f);
    return view;
}

// The bar in the transport panel's fill with its 14-point margins: the panel's content, or the toolbar alone
// as the plug-in editor's title bar carries it.
template <size_t N>
void draw_bar_cases(toolkit::Context& ctx, const toolkit::Painter& painter, const BarCase (&cases)[N], float top,
                    bool toolbar_alone) {
    // Built on the first call and kept for later frames. A static in a template exists once per
    // array length; both tables have six rows, so the two pages share one fixture.
    static const BarFixture fixture;
    const ui_kit::KitTheme theme = ui_kit::theme_for_ctx(ctx);
    const ui_kit::LanguageCode page_language = ui_kit::active_language(ctx);
    const Color32 fill = transport_fill(theme.dark);
    float y = top;
    for (const BarCase& c : cases) {
        page_caption(painter, theme, {kTransportBarsLeft, y}, c.caption);
        // With the first row at y = 44 and 1152 wide, the panel runs from x = 24 to 24 + 1152 + 28
        // = 1204 and from y = 62 to 106.
        const Rect panel{{kTransportBarsLeft, y + 18.0f}, {kTransportBarsLeft + c.width + 2.0f * kPanelMargin, y + 18.0f + 44.0f}};
        painter.rect_filled(panel, toolkit::CornerRadius::same(0), fill);
        // Taking the margin off both sides gives the region exactly the row's width, 1152 in that
        // example, which is the width the bar has to fit its contents into.
        toolkit::UiOptions options = toolkit::UiOptions::at(
            {{panel.min.x + kPanelMargin, panel.min.y}, {panel.max.x - kPanelMargin, panel.max.y}},
            toolkit::Layout::left_to_right(toolkit::Align::Center));
        options.id = toolkit::WidgetId::from_text(c.caption);
        toolkit::Ui area(ctx, options);
        // View, page state and actions are made anew for each row and dropped after the call, so
        // what a bar writes to them reaches neither the next row nor the next frame.
        StudioView view = case_view(c, fixture, page_language);
        PageState page;
        page.library_hidden = c.library_hidden;
        UiActions actions;
        if (toolbar_alone)
            draw_toolbar(area, view, page, actions);
        else
            transport_content(area, view, page, actions);
        y += kTransportBarsRowHeight;
    }
}

}  // namespace

void draw_transport_bar_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources&) {
    page_heading(painter, ui_kit::theme_for_ctx(ctx), {kTransportBarsLeft, 16.0f}, "Transport bar");
    draw_bar_cases(ctx, painter, kTransportCases, 44.0f, false);
}

void draw_toolbar_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources&) {
    page_heading(painter, ui_kit::theme_for_ctx(ctx), {kTransportBarsLeft, 16.0f}, "Toolbar");
    draw_bar_cases(ctx, painter, kToolbarCases, 44.0f, true);
}

void draw_status_bar_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources&) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ctx(ctx);
    page_heading(painter, theme, {kTransportBarsLeft, 16.0f}, "Status bar");
    // Here width is that of the text region; the strip around it is 26 points wider, for the
    // 14-point inset on the left and the 12-point one on the right.
    struct LineCase {
        const char* caption;
        float width;
        ui_kit::StatusKind kind;
        const char* message;
    };
    const LineCase lines[] = {
        {"900 wide, ready", 872.0f, ui_kit::StatusKind::Neutral, "Ready"},
        {"900 wide, working", 872.0f, ui_kit::StatusKind::Info, "Preparing audio"},
        {"588 wide, an error cut short", 560.0f, ui_kit::StatusKind::Error,
         "The audio device stopped: the output was unplugged or taken by another program"},
    };
    float y = 44.0f;
    for (const LineCase& c : lines) {
        page_caption(painter, theme, {kTransportBarsLeft, y}, c.caption);
        const Rect strip{{kTransportBarsLeft, y + 18.0f}, {kTransportBarsLeft + c.width + 26.0f, y + 18.0f + 29.0f}};
        painter.rect_filled(strip, toolkit::CornerRadius::same(0), theme.surface);
        toolkit::UiOptions options = toolkit::UiOptions::at({{strip.min.x + 14.0f, strip.min.y}, {strip.max.x - 12.0f, strip.max.y}},
                                                            toolkit::Layout::left_to_right());
        options.id = toolkit::WidgetId::from_text(c.caption);
        toolkit::Ui area(ctx, options);
        ui_kit::StatusMessage status;
        status.message = c.message;
        status.kind = c.kind;
        status.right_text = "48.0 kHz · 10.7 ms";
        ui_kit::show_status_line(area, status, theme);
        // Caption and strip take 18 + 29 = 47 points, which leaves 23 before the next caption.
        y += 70.0f;
    }
    // The page's own panel along the window's foot.
    toolkit::Ui root(ctx, toolkit::UiOptions::at(ctx.input().screen_rect()));
    StatusBarSpec spec{"veltrane-statusbar", {}};
    spec.status.message = "Ready";
    spec.status.right_text = "48.0 kHz · 10.7 ms";
    show_status_bar_panel(root, spec);
}

}  // namespace veltrane::tools
