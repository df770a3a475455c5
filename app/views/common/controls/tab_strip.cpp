/*
 * Draws the row of tabs in two passes and turns clicks on them into state changes. The first pass
 * in stage_tab_strip measures every label, because one choice between the roomy layout (icon and
 * label) and the compact one holds for the whole strip. The fitted widths then place the tabs from
 * left to right, and draw_tab handles each one's input before painting it. Tab selection is
 * written straight into the shared StageTabState, while a stage switch is only queued in the
 * actions, so the strip shows it once a later view carries the new value.
 */
#include "app/views/common/controls/tab_strip.h"

#include <algorithm>
#include <string>

#include "app/state/studio_view.h"
#include "app/text/app_catalog.h"
#include "app/text/studio_names.h"
#include "app/views/common/controls/dial_colours.h"
#include "app/views/common/fit_widths.h"
#include "app/views/common/widget_access.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "toolkit/context.h"
#include "toolkit/paint/painter.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/painters/sunken_track.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;

// Indexed by strip position, not by tab value, so the order has to follow kStripTabs: Overview's
// icon comes first and stage 0's second.
constexpr std::array<ui_kit::IconId, 7> kTabIcons = {

    ui_kit::IconId::SlidersVertical,

    ui_kit::IconId::LevelBars,

    ui_kit::IconId::Layers,

    ui_kit::IconId::Activity,

    ui_kit::IconId::Flame,

    ui_kit::IconId::Broadcast,

    ui_kit::IconId::Gauge,

};
constexpr ui_kit::IconId kStageOffIcon = ui_kit::IconId::Power;
constexpr Color32 kStripBase = Color32::from_rgb(32, 37, 43);
constexpr Color32 kSelectedGroove = Color32::from_rgb(246, 231, 201);
constexpr Color32 kGroove = Color32::from_rgb(51, 57, 65);
constexpr Color32 kSelectedText = Color32::from_rgb(25, 33, 41);
constexpr float kLightSeconds = 0.14f;
// The strip is dark hardware in either theme: its tabs take their text and accent colours from the dark
// column, so they read on it in the light theme too.
constexpr bool kStripDark = true;
// Seven tabs at this minimum need 308. With less than that to share out, fit_widths_to_total gives
// every tab the even share instead.
constexpr float kMinimumTab = 44.0f;

// What the measuring pass learns about one tab, kept for the drawing pass. The tab value and the
// position differ: position 0 holds kOverviewTab and position 1 holds stage 0.
struct StripTab {
    uint8_t tab;
    size_t position;
    std::string label;
    float label_width;
    bool on;
};

Rect centred_square(Vec2 centre, float side) {
    return {{centre.x - side / 2.0f, centre.y - side / 2.0f}, {centre.x + side / 2.0f, centre.y + side / 2.0f}};
}

// Reads the tab's input, then paints it under the tab state that input left.
void draw_tab(toolkit::Ui& pane, StageTabState& tabs, UiActions& actions,
              const StripTab& tab, const Rect& rect, bool roomy, float label_size) {
    toolkit::Context& ctx = pane.ctx();
    // The id depends on the position and not on the label, so a change of language leaves the
    // tab's identity and its light animation alone.
    const toolkit::WidgetId id = pane.id().child_indexed("tab", tab.position);
    const toolkit::Response response = pane.interact(rect, id, toolkit::Sense::clicks());
    if (response.clicked) {
        tabs.show_changes = 0;
        tabs.selected = tabs.selected == tab.tab ? kOverviewTab : tab.tab;
    }
    // The enable switches have consecutive ids in stage order, so stage 2 gives 32 + 2 = 34, the
    // Dynamics switch. Overview has no switch: its value 6 would land on 38, which is Bypass.
    if (response.secondary_clicked && tab.tab != kOverviewTab) {
        const auto enable = static_cast<ParamId>(index_of(ParamId::ToneEnabled) + tab.tab);
        actions.push_back(ui_action::Audition{audition::SetValue{tab.on ? 0.0f : 1.0f, enable}});
    }
    // Read after the click is handled, so a newly chosen tab is painted as selected in the same
    // frame.
    const bool selected = tabs.selected == tab.tab;
    if (response.hovered) ctx.output().cursor = toolkit::CursorIcon::PointingHand;
    toolkit::show_hover_text(pane, response, tab.label);
    button_widget_info(pane, response, selected, tab.label);

    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(pane);
    const bool lit = selected || response.hovered || response.has_focus;
    const float t = ui_kit::animate(ctx, id.child("light"), lit ? 1.0f : 0.0f, kLightSeconds, ui_kit::Easing::Linear,
                                    theme.reduce_motion, false)
                        .value;
    const Color32 colour = stage_accent_colour(kStripDark, tab.tab);
    const toolkit::Painter painter = pane.painter();
    paint_tab_glow(painter, rect, colour, t);

    const bool pressed = response.is_pointer_button_down_on;
    // A selected groove has a fixed 18% of the accent mixed in. An unselected one takes up to 13%,
    // growing with the light.
    const Color32 groove = selected ? ui_kit::lerp_colour(kSelectedGroove, colour, 0.18f)
                                    : ui_kit::lerp_colour(kGroove, colour, 0.13f * t);
    // The track is 28 high whatever the strip's height, which leaves 3 above and below in a strip
    // of 34 and 5 in one of 38. The half-unit inset at each side keeps neighbouring tracks 1
    // apart.
    const float mid_y = (rect.min.y + rect.max.y) / 2.0f;
    ui_kit::paint_sunken_track({groove, colour, 2}, painter,
                               {{rect.min.x + 0.5f, mid_y - 14.0f}, {rect.max.x - 0.5f, mid_y + 14.0f}}, pressed);

    const Color32 text = selected ? kSelectedText
                         : tab.on ? ui_kit::lerp_colour(studio_colour(kStripDark, StudioColour::text_muted),
                                                        studio_colour(kStripDark, StudioColour::text), 0.56f + 0.44f * t)
                                  : studio_colour(kStripDark, StudioColour::text_faint);
    // The label sits 0.7 above the middle and drops to 0.75 below it while the button is down, a
    // travel of 1.45.
    const float shift = pressed ? 0.75f : -0.7f;
    Rect box{{rect.min.x + 3.0f, rect.min.y + shift}, {rect.max.x - 3.0f, rect.max.y + shift}};
    const float box_mid_y = (box.min.y + box.max.y) / 2.0f;
    const ui_kit::IconId icon = tab_icon(tab.position, tab.on);
    // Icon (15), gap (6) and label are centred as one group of label + 21. The icon's centre is
    // therefore (label + 6) / 2 left of the tab's middle, and moving the box's left edge by 21
    // centres the label in the rest.
    if (roomy) {
        const Vec2 centre{(rect.min.x + rect.max.x) / 2.0f - (tab.label_width + 6.0f) / 2.0f, box_mid_y};
        ui_kit::paint_icon(icon, painter, centred_square(centre, 15.0f), selected || !tab.on ? text : colour);
        box.min.x += 21.0f;
    }
    const float tab_mid_x = (rect.min.x + rect.max.x) / 2.0f;
    // A label may overhang its box by 2 before it gives way to the icon: a compact tab 44 wide has
    // a box of 38 and keeps labels up to 40. An off stage still shows here, since tab_icon returns
    // the power icon for it.
    if (tab.label_width > box.width() + 2.0f) {
        ui_kit::paint_icon(icon, painter, centred_square({tab_mid_x, mid_y}, 17.0f), text);
        return;
    }
    auto galley = painter.layout_no_wrap(tab.label, {label_size, toolkit::proportional_family()}, text);
    const Vec2 size = galley->size();
    painter.galley({(box.min.x + box.max.x - size.x) / 2.0f, box_mid_y - size.y / 2.0f}, std::move(galley));
    // The compact layout has no icon beside the label, so a line through the label marks the stage
    // as off.
    if (!roomy && !tab.on) {
        const float half = tab.label_width / 2.0f;
        painter.line_segment({tab_mid_x - half, box_mid_y}, {tab_mid_x + half, box_mid_y},
                             {1.0f, studio_colour(kStripDark, StudioColour::text_faint)});
    }
}

}  // namespace

// The two width limits are separate: a pane 680 wide and 180 high gets height 34, label size 12
// and padding 4.
TabStripMetrics tab_strip_metrics(float pane_width, float pane_height) {
    return {pane_height < 185.0f ? 34.0f : 38.0f, pane_width < 670.0f ? 11.0f : 12.0f, pane_width > 700.0f ? 7.0f : 4.0f};
}

// The position is checked by at(), which throws past the last icon, but only for a tab that is on.
ui_kit::IconId tab_icon(size_t position, bool on) { return on ? kTabIcons.at(position) : kStageOffIcon; }

bool tab_stage_on(const StudioView& view, uint8_t tab) {
    if (tab >= kOverviewTab) return true;
    const auto enable = static_cast<ParamId>(index_of(ParamId::ToneEnabled) + tab);
    return patch_value(view.program.effective, enable) >= 0.5f;
}

void paint_tab_glow(const toolkit::Painter& painter, const Rect& rect, Color32 colour, float t) {
    // Written as a negation so that a NaN stops here too.
    if (!(t > 0.0f)) return;
    constexpr float kColumns[] = {0.0f, 0.5f, 1.0f};
    constexpr float kWeights[] = {0.32f, 1.0f, 0.32f};
    constexpr float kRows[] = {0.0f, 0.64f, 1.0f};
    constexpr float kStrengths[] = {0.0f, 0.055f, 0.19f};
    toolkit::Mesh mesh;
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            const Vec2 at{rect.min.x + kColumns[column] * rect.width(), rect.min.y + kRows[row] * rect.height()};
            mesh.add_vertex(at, toolkit::scale_colour(colour, kStrengths[row] * kWeights[column] * t));
        }
    }
    // Vertices were added row by row, so the one below index i is i + 3. The four cells start at
    // 0, 1, 3 and 4 and take two triangles each; changing the order of the loops above would break
    // these indices.
    for (uint32_t row = 0; row < 2; ++row) {
        for (uint32_t column = 0; column < 2; ++column) {
            const uint32_t top_left = row * 3 + column;
            mesh.add_triangle(top_left, top_left + 1, top_left + 3);
            mesh.add_triangle(top_left + 1, top_left + 4, top_left + 3);
        }
    }
    painter.add(toolkit::MeshShape{std::move(mesh)});
}

Rect stage_tab_strip(toolkit::Ui& pane, const StudioView& view, StageTabState& tabs, UiActions& actions) {
    const Vec2 available = pane.available_size();
    const TabStripMetrics metrics = tab_strip_metrics(available.x, available.y);
    const Rect strip = pane.allocate_space({available.x, metrics.height});
    studio_kit::paint_inset_panel(pane.ctx(), pane.painter(), strip, kStripBase, 0);

    const toolkit::Painter painter = pane.painter();
    const toolkit::FontId font{metrics.label_size, toolkit::proportional_family()};
    std::array<StripTab, kStripTabs.size()> strip_tabs;
    float roomy_width = 0.0f;
    for (size_t position = 0; position < kStripTabs.size(); ++position) {
        StripTab& tab = strip_tabs[position];
        tab.tab = kStripTabs[position];
        tab.position = position;
        tab.label = std::string(tab.tab == kOverviewTab ? translate_app_text(view.language, "Overview")
                                                        : stage_name(view.language, static_cast<ParamSection>(tab.tab)));
        tab.label_width = painter.layout_no_wrap(tab.label, font, Color32{})->size().x;
        tab.on = tab_stage_on(view, tab.tab);
        // The roomy test asks for 38 beyond each label, 3 more than the 35 the tab then requests,
        // so the layout changes a little before space runs out.
        roomy_width += tab.label_width + 38.0f;
    }
    const float total = strip.width() - 2.0f * metrics.padding;
    const bool roomy = total >= roomy_width;
    std::array<float, kStripTabs.size()> widths;
    std::ranges::transform(strip_tabs, widths.begin(),
                           [&](const StripTab& tab) { return tab.label_width + (roomy ? 35.0f : 12.0f); });
    fit_widths_to_total(total, kMinimumTab, widths);

    float x = strip.min.x + metrics.padding;
    for (size_t position = 0; position < strip_tabs.size(); ++position) {
        const Rect rect{{x, strip.min.y}, {x + widths[position], strip.max.y}};
        draw_tab(pane, tabs, actions, strip_tabs[position], rect, roomy, metrics.label_size);
        // Each tab starts at the previous one's right edge, so the hit areas meet without gaps or
        // overlap.
        x = rect.max.x;
    }
    return strip;
}

}  // namespace veltrane
