/*
 * Lays out two rows of dials that read one sample view. The view is built afresh on each draw from
 * the fixture patch with a few values replaced, and each row then opens its own column and applies
 * its tab's theme before placing the dials from left to right. The tab number picks both the theme
 * and each dial's look, so it has to match the ids passed with it.
 */
#include "tools/kit_gallery/parameter_dials_page.h"

#include <span>

#include "app/panes/controls_pane/parameter_dial.h"
#include "app/state/studio_view.h"
#include "app/testing/studio_fakes.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/views/common/controls/stage_layout.h"
#include "app/views/common/controls/stage_style.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using toolkit::Rect;
using toolkit::Ui;

// One page's row of dials, `size` each, on the page's stage theme.
void dial_row(toolkit::Context& ctx, const char* name, float top, uint8_t tab, std::span<const ParamId> ids,
              toolkit::Vec2 size, const StudioView& view) {
    // The column is 20 points taller than a dial, which leaves 10 above and 10 below.
    Ui column = page_column(ctx, name, 20.0f, 1360.0f, top, top + size.y + 20.0f);
    // Collects what the dials ask for and is dropped with the row, so turning a dial does not
    // change the sample view.
    UiActions actions;
    with_scoped_stage_theme(column, stage_theme(stage_style(tab)), [&](Ui& page) {
        // The theme is looked up on the inner Ui, inside the scope, to get the stage's surface
        // colour and not the gallery's.
        page.painter().rect_filled(page.max_rect(), toolkit::CornerRadius{8}, ui_kit::theme_for_ui(page).surface);
        float x = page.max_rect().min.x + 10.0f;
        for (const ParamId id : ids) {
            const Rect item{{x, top + 10.0f}, {x + size.x, top + 10.0f + size.y}};
            const DialKindWeight look = dial_kind_and_weight(tab, id);
            parameter_dial(page, view, actions, {static_cast<uint32_t>(id), item, look.shape, look.cap_style}, tab,
                           true);
            x += size.x + 12.0f;
        }
    });
}

}  // namespace

void draw_parameter_dials_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    StudioView view = testing::fake_studio_view(ui_kit::active_language(ctx));
    view.program.effective = app_testing::fixture_patch();
    // These are written over the fixture's values, so the three dials show known settings whatever
    // the fixture holds.
    set_patch_value(view.program.effective, ParamId::Threshold, -18.0f);
    set_patch_value(view.program.effective, ParamId::Ratio, 3.0f);
    set_patch_value(view.program.effective, ParamId::CompressionMix, 70.0f);
    constexpr ParamId dynamics[] = {ParamId::Threshold, ParamId::Ratio,           ParamId::Attack,
                                    ParamId::Release,   ParamId::SidechainLowCut, ParamId::CompressionMix,
                                    ParamId::Transients};
    dial_row(ctx, "gallery.dials.dynamics", 20.0f, 2, dynamics, {100.0f, 150.0f}, view);
    constexpr ParamId tone[] = {ParamId::Input, ParamId::LowCut,   ParamId::Bass,
                                ParamId::Body,  ParamId::Presence, ParamId::Air};
    // The first row ends at 20 + 150 + 20 = 190, so this one starts 30 points below it.
    dial_row(ctx, "gallery.dials.tone", 220.0f, 0, tone, {110.0f, 230.0f}, view);
}

}  // namespace veltrane::tools
