/*
 * Draws one page in two passes over its dials: the first gathers their labels to find a common
 * size cap, the second draws them through `parameter_dial`. A stage page then gets the veil, if
 * its power is off, and the header on top. Nothing here changes the view: clicks on the switch and
 * on Reset are pushed to the caller's list, and the page shows a new state once a later view
 * carries it.
 */
#include "app/panes/controls_pane/stage_page.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/panes/controls_pane/parameter_dial.h"
#include "app/state/stage_tab_state.h"
#include "app/state/studio_view.h"
#include "app/text/app_catalog.h"
#include "app/text/studio_names.h"
#include "app/views/common/controls/stage_layout.h"
#include "app/views/common/controls/stage_style.h"
#include "app/views/common/meter_pieces.h"
#include "studio_kit/components/instrument/power_switch.h"
#include "toolkit/paint/painter.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/controls/describe_control.h"

namespace veltrane {
namespace {

using toolkit::Rect;

constexpr ui_kit::IconId kResetIcon = ui_kit::IconId::RotateClockwise;
constexpr float kResetSide = 28.0f;

bool drawn_in_overview_look(uint8_t tab, uint32_t id) {
    return tab == kToneTab && (id == static_cast<uint32_t>(ParamId::Input) || id == static_cast<uint32_t>(ParamId::LowCut));
}

void power_switch(toolkit::Ui& area, const StudioView& view, UiActions& actions, const Rect& rect, uint8_t tab,
                  bool power) {
    const StageStyle style = stage_style(tab);
    // The enable switches have consecutive ids in page order, so tab 2 gives the id two after
    // ToneEnabled. This holds for stage pages only, as the Overview has no switch of its own.
    const auto enable = static_cast<ParamId>(index_of(ParamId::ToneEnabled) + tab);
    const toolkit::WidgetId id = area.id().child_indexed("stage.power", tab);
    const toolkit::Response response = area.interact(rect, id, toolkit::Sense::clicks());
    const std::string label(parameter_label(view.language, enable));
    ui_kit::describe_interaction(area, response, toolkit::AccessRole::Checkbox, label, power);
    toolkit::show_hover_text(area, response, label);

    // Bypass only changes how the switch is painted: a click under bypass still pushes its action.
    const bool active = !bypass_on(view);
    const toolkit::Painter painter = area.painter();
    studio_kit::paint_power_switch(area.ctx(), painter, rect, stage_hardware_skin(style), power, active,
                                   response.is_pointer_button_down_on);
    paint_focus_ring(painter, rect, response, style.ink);
    if (response.clicked) actions.push_back(ui_action::Audition{audition::SetValue{power ? 0.0f : 1.0f, enable}});
}

void reset_button(toolkit::Ui& area, const StudioView& view, UiActions& actions, toolkit::Vec2 centre, uint8_t tab) {
    const Rect square{{centre.x - kResetSide / 2.0f, centre.y - kResetSide / 2.0f},
                      {centre.x + kResetSide / 2.0f, centre.y + kResetSide / 2.0f}};
    toolkit::Ui button_area = area.child(square, toolkit::Layout::top_down(), "reset");
    ui_kit::IconButtonOptions options;
    options.glyph = kResetIcon;
    options.size = ui_kit::IconButtonSize::Medium;
    options.label = std::string(translate_app_text(view.language, "Reset"));
    if (ui_kit::icon_button(button_area, options).clicked) {
        actions.push_back(ui_action::Audition{audition::ResetSection{static_cast<ParamSection>(tab)}});
    }
}

}  // namespace

void stage_body(toolkit::Ui& ui, const StageLayout& layout, const StudioView& view, UiActions& actions, bool power,
                const StageStyle& style) {
    const ui_kit::KitTheme overview_theme = stage_theme(stage_style(kOverviewTab));
    // The page's labels share one size cap, so none is drawn more than a step smaller than the others.
    std::vector<StripLabel> labels;
    for (const DialItem& item : layout.dials) labels.push_back(dial_strip_label(ui.painter(), view.language, item, layout.tab));
    const float label_cap = row_label_size_cap(ui.painter(), labels);
    for (const DialItem& item : layout.dials) {
        // The Overview theme is set for this one dial, which still gets the real tab, since its
        // geometry and its label depend on it.
        if (drawn_in_overview_look(layout.tab, item.id)) {
            with_scoped_stage_theme(ui, overview_theme, [&](toolkit::Ui& scoped) {
                parameter_dial(scoped, view, actions, item, layout.tab, power, label_cap);
            });
        } else {
            parameter_dial(ui, view, actions, item, layout.tab, power, label_cap);
        }
    }
    // The Overview stands for no single stage, so it has neither veil nor header.
    if (layout.tab == kOverviewTab) return;
    if (!power) {
        // Painted over the dials only: they keep taking input underneath.
        const Rect veil{layout.page.min, {layout.header.min.x, layout.page.max.y}};
        // The veil stops at the header's left edge, so the switch that turns the stage back on is
        // not dimmed.
        ui.painter().rect_filled(veil, {}, toolkit::scale_colour(style.body, 0.35f));
    }
    stage_header(ui, view, actions, layout.header, layout.tab, power);
}

void stage_header(toolkit::Ui& ui, const StudioView& view, UiActions& actions, const Rect& header, uint8_t tab,
                  bool power) {
    const toolkit::Vec2 centre{(header.min.x + header.max.x) / 2.0f, (header.min.y + header.max.y) / 2.0f};
    // The switch is at most 47 wide and shrinks with a narrow header: a width of 48 gives a half
    // of 23.5, a width of 40 gives 20.
    const float half = std::min(header.width(), 47.0f) / 2.0f;
    toolkit::Ui area = ui.child(header, toolkit::Layout::top_down(), "stage.header");
    // Both controls are built from `area`, so disabling it before either exists stops both.
    if (editing_locked(view)) area.disable();
    power_switch(area, view, actions, {{centre.x - half, centre.y - 48.0f}, {centre.x + half, centre.y + 18.0f}}, tab,
                 power);
    // The 28-point square starts 20 below the centre (34 − 14), which leaves 2 points under the
    // switch's foot at 18.
    reset_button(area, view, actions, {centre.x, centre.y + 34.0f}, tab);
}

}  // namespace veltrane
