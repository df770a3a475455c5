#pragma once
// The segmented control: a row of mutually exclusive choices in one rounded track, the chosen one raised.
// The caller owns the selected index and passes it each frame; the control changes it in place on a click
// or on Left, Right, Home and End while one of its segments has keyboard focus, and reports the change.
// UI thread only. Context memory holds only each segment's raise transition, under its segment id +
// "selection".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "toolkit/input/key.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/controls/control_metrics.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

struct Segment {
    std::string label;                          // drawn centred
    IconId icon = kNoIconId;  // drawn before the label
    bool enabled = true;                        // a disabled segment can be neither chosen nor focused
};

struct SegmentedControlOptions {
    std::optional<float> width;  // requested width in points; none: the natural width
    uint64_t id_source = 0;      // with the region's id, the control's id
    bool focus_on_click = false;  // clear: a pointer click leaves no keyboard focus behind
    ControlSize size = ControlSize::Auto;
};

// Height and label size in points: 24 and 12 for Small (and Auto when compact), 28 and 12.5 for Medium
// (and Auto when comfortable), 34 and 12.5 for Large.
struct SegmentedMetrics {
    float height = 0.0f;
    float text_size = 0.0f;
};
SegmentedMetrics segmented_metrics(ControlSize size, const KitTheme& theme);

// The place among `count` enabled segments that a key moves the focused one at `position` to: Right and
// Left wrap, Home and End jump to the ends; any other key stays.
size_t step_enabled_position(size_t position, size_t count, toolkit::Key key);

// The segments' ids: control id + "segments", then ("seg", index).
toolkit::WidgetId segment_id(toolkit::WidgetId control_id, size_t index);

// One row of segments; `selected` may name no segment (nothing is raised then). The response joins the
// control's hover and every segment's; `changed` is set when the selection moved in this frame.
toolkit::Response show_segmented_control(toolkit::Ui& region, const SegmentedControlOptions& options, size_t& selected,
                                         std::span<const Segment> segments);

// One segment in `segment` inside the track `track`: the raise fading over 0.16 s, the icon and the label
// (shortened with "…" when too wide) and the focus ring.
void paint_segment(toolkit::Ui& region, const toolkit::Rect& track, const toolkit::Rect& segment, const KitTheme& theme,
                   float text_size, const std::string& label, IconId icon, uint8_t corner_radius, bool selected,
                   const toolkit::Response& response);

}  // namespace veltrane::ui_kit
