/*
 * Builds the Image page for one frame: it computes the rectangles, draws the divider and the
 * listen switch, picks the data source, then hands all of it to either the fold-down or the stereo
 * layout. The listening mode is read from the view and never stored here. A click on the switch is
 * only queued as an action, so the current frame still draws the mode it started with.
 */
#include "app/views/field/stereo_field_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/views/common/analysis_palette.h"
#include "app/views/common/slider_access.h"
#include "app/views/common/widget_access.h"
#include "app/views/field/field_texts.h"
#include "app/views/field/fold_down_layout.h"
#include "app/views/field/stereo_layout.h"
#include "engine/analysis/live_view_state.h"
#include "engine/analysis/track_analysis.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using toolkit::Rect;

constexpr float kIconSwitchWidth = 170.0f;
// Serves both as the listening mode and as the position of "Mono" in listen_segment_items, since
// the mode is used directly as the selected index; the segment order must match.
constexpr uint8_t kMonoListen = 1;

void listen_switch(toolkit::Ui& ui, const StudioView& view, const FieldPageLayout& layout, bool bypass,
                   UiActions& actions) {
    toolkit::Ui area = ui.child_with_id(layout.listen_switch, toolkit::Layout::left_to_right(),
                                        ui.id().child("vlt.field.listen"));
    if (bypass) area.disable();
    // Index 2 lies past both segments, so neither is selected under bypass or for a mode this
    // switch does not offer.
    size_t selected = bypass || view.listen_mode > kMonoListen ? 2 : view.listen_mode;
    const float width = layout.listen_switch.width();
    const std::array<ui_kit::Segment, 2> items = listen_segment_items(view.language, width);
    ui_kit::SegmentedControlOptions options;
    options.width = width;
    options.size = ui_kit::ControlSize::Medium;
    const toolkit::Response r = ui_kit::show_segmented_control(area, options, selected, items);
    const std::string_view hint = bypass ? "Bypass" : "Monitor only. The exported mix stays stereo.";
    toolkit::show_hover_text(area, r, page_text(view.language, hint));
    if (r.changed && !bypass) {
        // The action carries the compare setting along with the listening mode, so the current one
        // is passed back unchanged.
        actions.push_back(ui_action::SetMonitoring{view.compare, selected == 1 ? kMonoListen : uint8_t{0}});
    }
}

}  // namespace

FieldPageLayout field_page_layout(const Rect& page) {
    const float x0 = page.min.x, y0 = page.min.y, x1 = page.max.x, y1 = page.max.y;
    FieldPageLayout layout;
    layout.page = page;
    const float c = x0 + 0.46f * (x1 - x0);
    layout.divider = c;
    // A right part 150 points wide gives a 134-point switch; on a 1000-point page the 524
    // available is cut to 192, which spans 634 to 826.
    const float d = std::clamp(x1 - c - 16.0f, 100.0f, 192.0f);
    const float middle = 0.5f * (c + x1);
    layout.listen_switch = {{middle - 0.5f * d, y0 + 8.0f}, {middle + 0.5f * d, y0 + 36.0f}};
    layout.plot = {{x0 + 24.0f, y0 + 39.0f}, {c - 24.0f, y1 - 36.0f}};
    const float w = layout.plot.width();
    const float h = layout.plot.height();
    // std::min(w, h) returns w whenever the comparison fails, so a NaN height already yields w;
    // only a NaN width needs its own test.
    const float side = std::isnan(w) ? h : std::min(w, h);
    const toolkit::Vec2 centre{0.5f * (layout.plot.min.x + layout.plot.max.x), 0.5f * (layout.plot.min.y + layout.plot.max.y)};
    layout.scope = {{centre.x - 0.5f * side, centre.y - 0.5f * side}, {centre.x + 0.5f * side, centre.y + 0.5f * side}};
    layout.field = {{c + 50.0f, y0 + 42.0f}, {x1 - 25.0f, y1 - 37.0f}};
    // Set before the lanes, whose left inset depends on it. The limit of 285 corresponds to a page
    // about 620 points wide.
    layout.narrow = c - x0 < 285.0f;
    layout.lanes = {{x0 + (layout.narrow ? 34.0f : 58.0f), y0 + 48.0f}, {c - 18.0f, y1 - 43.0f}};
    layout.spectrum = {{c + 32.0f, y0 + 66.0f}, {x1 - 24.0f, y1 - 35.0f}};
    return layout;
}

FieldSource field_source(const StudioView& view) {
    // Static, so the returned pointer outlives the call. In the fold-down these zero energies give
    // an invalid summary, which reads as a dash. The other two pointers refer into the view's data
    // and last only as long as it does.
    static const std::array<BandEnergy, kSpectrumBands> kSilence{};
    if (offline_analysis_used(view)) return {true, &view.analysis->average.bands};
    if (view.live_view != nullptr) return {false, &view.live_view->displayed_processed.bands};
    return {false, &kSilence};
}

std::array<ui_kit::Segment, 2> listen_segment_items(ui_kit::LanguageCode language, float width) {
    const bool icons = width >= kIconSwitchWidth;
    const auto icon = [&](ui_kit::IconId id) { return icons ? id : ui_kit::kNoIconId; };
    return {ui_kit::Segment{page_text(language, "Stereo"), icon(ui_kit::IconId::Headphones), true},
            ui_kit::Segment{page_text(language, "Mono"), icon(ui_kit::IconId::Speaker), true}};
}

void width_accessibility_info(toolkit::Ui& ui, const toolkit::Response& response, float width,
                              ui_kit::LanguageCode language) {
    describe_parameter_handle(ui, response, language, ParamId::Width, width);
}

void field_accessibility_info(toolkit::Ui& ui, const toolkit::Response& response, ui_kit::LanguageCode language) {
    widget_visual_state(ui, response, page_text(language, "Stereo by frequency"));
}

void stereo_field_view(toolkit::Ui& ui, const StudioView& view, const Rect& rect, UiActions& actions,
                       std::span<const float> phase_record) {
    const FieldPageLayout layout = field_page_layout(rect);
    const AnalysisPalette colours = analysis_palette(ui_kit::theme_for_ui(ui));
    ui.painter().line_segment({layout.divider, rect.min.y + 16.0f}, {layout.divider, rect.max.y - 16.0f},
                              toolkit::Stroke{1.0f, colours.grid});
    const bool bypass = bypass_on(view);
    listen_switch(ui, view, layout, bypass, actions);
    const FieldSource source = field_source(view);
    // Bypass shows the stereo layout even when mono listening is set, in step with the switch,
    // which then selects neither segment.
    if (view.listen_mode == kMonoListen && !bypass) {
        fold_down_layout(ui, view, layout, source, colours);
    } else {
        stereo_layout(ui, view, layout, source, colours, phase_record, actions);
    }
}

}  // namespace veltrane
