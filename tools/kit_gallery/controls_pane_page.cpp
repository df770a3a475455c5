/*
 * Draws the program's controls pane several times per page, each time with a different tab or
 * size, on a made-up studio view. Each page function builds its view through gallery_view and
 * hands it to pane, which opens a column at the given place and runs the real pane inside it. Two
 * pages go through panes, which stacks a list of tabs; the strips page places its panes itself and
 * changes the patch between them.
 */
#include "tools/kit_gallery/controls_pane_page.h"

#include <string>

#include "app/panes/controls_pane/controls_pane.h"
#include "app/state/studio_view.h"
#include "app/testing/studio_fakes.h"
#include "app/testing/studio_view_fixtures.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::tools {
namespace {

constexpr float kPaneWidth = 1180.0f;
constexpr float kPaneHeight = 260.0f;
constexpr float kRow = kPaneHeight + 20.0f;
// The height the studio page gives the pane in a window of 1180 × 760.
constexpr float kStudioPaneHeight = 182.0f;

// Starts from the test fakes in the active language, replaces the effective patch with the
// fixture's and then sets three values on it, so each page begins with the same settings.
StudioView gallery_view(toolkit::Context& ctx) {
    StudioView view = testing::fake_studio_view(ui_kit::active_language(ctx));
    view.program.effective = app_testing::fixture_patch();
    set_patch_value(view.program.effective, ParamId::Threshold, -18.0f);
    set_patch_value(view.program.effective, ParamId::Ratio, 3.0f);
    set_patch_value(view.program.effective, ParamId::Drive, 30.0f);
    return view;
}

// One pane with the tab selected; its clicks last for the frame only.
void pane(toolkit::Context& ctx, const StudioView& view, uint8_t tab, float left, float top, toolkit::Vec2 size) {
    // The name must be unique on the page. A tab can appear twice, so the position is part of it:
    // tab 0 on the first page gives "gallery.controls.0.20.580" and "gallery.controls.0.20.860".
    const std::string name = "gallery.controls." + std::to_string(tab) + "." + std::to_string(int(left)) + "." +
                             std::to_string(int(top));
    toolkit::Ui column = page_column(ctx, name.c_str(), left, size.x, top, top + size.y);
    StageTabState tabs{tab, 0, 0};
    controls_pane(column, view, tabs);
}

// The tabs' panes at the gallery's height, then the last tab's again as low as the studio page has it.
void panes(toolkit::Context& ctx, std::initializer_list<uint8_t> tabs) {
    const StudioView view = gallery_view(ctx);
    float top = 20.0f;
    for (const uint8_t tab : tabs) {
        pane(ctx, view, tab, 20.0f, top, {kPaneWidth, kPaneHeight});
        top += kRow;
    }
    // The list must not be empty, as its last element is read here. After three tabs top has
    // reached 20 + 3 * 280 = 860.
    pane(ctx, view, *(tabs.end() - 1), 20.0f, top, {kPaneWidth, kStudioPaneHeight});
}

}  // namespace

void draw_controls_pane_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    panes(ctx, {6, 1, 0});
}

void draw_controls_stages_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    panes(ctx, {3, 4, 2});
}

void draw_controls_strips_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    StudioView view = gallery_view(ctx);
    pane(ctx, view, 5, 20.0f, 20.0f, {kPaneWidth, kPaneHeight});
    // Changed only after the first pane has been drawn, so that one shows the fixture's values and
    // the three below show both stages off.
    set_patch_value(view.program.effective, ParamId::LimiterEnabled, 0.0f);
    set_patch_value(view.program.effective, ParamId::DynamicsEnabled, 0.0f);
    pane(ctx, view, 5, 20.0f, 20.0f + kRow, {kPaneWidth, kPaneHeight});
    pane(ctx, view, 0, 20.0f, 20.0f + 2.0f * kRow, {480.0f, 180.0f});
    // The pane to the left ends at 20 + 480 = 500, so starting at 540 leaves a gap of 40 between
    // the two strips.
    pane(ctx, view, 4, 540.0f, 20.0f + 2.0f * kRow, {250.0f, 180.0f});
}

}  // namespace veltrane::tools
