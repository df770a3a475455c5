/*
 * Cuts the central area up step by step: the library first, the meters out of what remains, then
 * the controls pane under the report centre. Each split draws its pane through a callback and
 * returns the rectangle left over, which becomes a clipped child area for the next step. The
 * panes' actions are gathered in drawing order.
 */
#include "app/page/studio_centre.h"

#include <algorithm>
#include <iterator>

#include "app/page/pane_splits.h"
#include "app/panes/controls_pane/controls_pane.h"
#include "app/panes/report/report_centre.h"
#include "app/views/library/library_pane.h"
#include "app/views/meters/meter_column.h"

namespace veltrane {
namespace {

void append(UiActions& to, UiActions from) { std::move(from.begin(), from.end(), std::back_inserter(to)); }

// Runs `content` in a child area over `rect`, clipped to where it meets the parent's clip (the child's clip
// is always inside its parent's).
template <typename F>
void in_clipped_child(toolkit::Ui& ui, const toolkit::Rect& rect, std::string_view salt, F&& content) {
    toolkit::Ui child = ui.child(rect, toolkit::Layout::top_down(), salt);
    child.set_clip_rect(rect);
    content(child);
}

}  // namespace

void studio_panel_body(toolkit::Ui& ui, PageCapture capture) {
    const float width = ui.available_size().x;
    // The negated comparison also sends a NaN width this way; at exactly 800 points the library is
    // shown.
    if (capture.page.library_hidden || !(width >= kLibraryMinArea)) {
        append(capture.actions, draw_meters_and_detail(ui, capture.view, capture.page));
        return;
    }
    const toolkit::Rect rest = show_pane_split(ui, library_split_spec(width), [&](toolkit::Ui& pane) {
        append(capture.actions, draw_library_pane(pane, capture.view, capture.page));
    });
    show_studio_centre(ui, rest, capture);
}

void show_studio_centre(toolkit::Ui& ui, const toolkit::Rect& rect, PageCapture capture) {
    in_clipped_child(ui, rect, "vlt.centre", [&](toolkit::Ui& centre) {
        append(capture.actions, draw_meters_and_detail(centre, capture.view, capture.page));
    });
}

UiActions draw_meters_and_detail(toolkit::Ui& ui, const StudioView& view, PageState& page) {
    UiActions actions;
    const float width = ui.available_size().x;
    // The width here no longer includes the library: an 820-point window leaves about 639.5 beside
    // it, so the meters are dropped although the window is wider than 640.
    if (page.meters_hidden || !(width >= kMetersMinArea)) {
        draw_detail_area(ui, view, page, actions);
        return actions;
    }
    const toolkit::Rect rest = show_pane_split(ui, meters_split_spec(width), [&](toolkit::Ui& pane) {
        append(actions, meter_column(pane, view, page));
    });
    in_clipped_child(ui, rest, "vlt.detail.area",
                     [&](toolkit::Ui& detail) { draw_detail_area(detail, view, page, actions); });
    return actions;
}

void draw_detail_area(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions) {
    // The controls pane has to come first, because its split yields the rectangle the report
    // centre fills. label_fit_test.cpp also finds the detail area by this painting order.
    const toolkit::Rect rest = show_pane_split(ui, detail_split_spec(ui.available_size().y), [&](toolkit::Ui& pane) {
        append(actions, controls_pane(pane, view, page.stage_tabs));
    });
    in_clipped_child(ui, rest, "vlt.report",
                     [&](toolkit::Ui& report) { draw_report_centre(report, view, page, actions); });
}

}  // namespace veltrane
