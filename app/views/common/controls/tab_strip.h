#pragma once
// The controls pane's strip of seven stage tabs: "Overview" and the six stages in chain order. A click
// selects a tab (the selected stage tab again: back to Overview), a right click switches a stage on or off.
// UI thread.

#include <array>
#include <cstdint>

#include "app/state/stage_tab_state.h"
#include "app/state/ui_action.h"
#include "toolkit/color.h"
#include "toolkit/geometry.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane {

namespace toolkit {
class Painter;
class Ui;
}  // namespace toolkit
struct StudioView;

// The tab values in strip order; the strip position names the tab's widget and its icon.
inline constexpr std::array<uint8_t, 7> kStripTabs = {kOverviewTab, 0, 1, 2, 3, 4, 5};

struct TabStripMetrics {
    float height = 38.0f;      // 34 in a pane under 185 high
    float label_size = 12.0f;  // 11 in a pane under 670 wide
    float padding = 7.0f;      // 4 in a pane at most 700 wide
};

TabStripMetrics tab_strip_metrics(float pane_width, float pane_height);

// The icon byte of the tab at a strip position: its own, or 211 for a stage that is off.
ui_kit::IconId tab_icon(size_t position, bool on);

// Whether the tab's stage is on in the view's effective Patch; Overview always is.
bool tab_stage_on(const StudioView& view, uint8_t tab);

// The tab's light: a 3 × 3 mesh over the rect whose vertices carry the colour scaled by the row's strength
// (0, 0.055, 0.19 from the top) × the column's weight (0.32, 1, 0.32) × t. Nothing for t ≤ 0.
void paint_tab_glow(const toolkit::Painter& painter, const toolkit::Rect& rect, toolkit::Color32 colour, float t);

// Allocates the strip across the top of the region and draws its tabs; writes the selected tab and clears
// the show-changes flag on a click, and pushes the stage switch of a right click. Returns the strip's rect.
toolkit::Rect stage_tab_strip(toolkit::Ui& pane, const StudioView& view, StageTabState& tabs, UiActions& actions);

}  // namespace veltrane
