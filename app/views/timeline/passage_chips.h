#pragma once
// The two passage chips of the timeline, "Quiet" and "Loud": which passages the track analysis offers, how
// a chip looks and how wide the chips will be before they are drawn. UI thread; keeps nothing.
#include <array>
#include <optional>
#include <string_view>

#include "app/state/studio_view.h"
#include "toolkit/color.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button_layout.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane::app {

// One chip: the passage it loops and how it shows.
struct PassageRow {
    std::optional<Passage> TrackAnalysis::*passage;
    std::string_view label;  // catalogue key
    ui_kit::IconId icon;
    toolkit::Color32 dark_colour;
    toolkit::Color32 light_colour;
    toolkit::Color32 mark_colour;
    std::string_view hint;  // catalogue key of the tooltip's first line
};

// The softer passage first, then the louder one: the order of the chips and of the hover text's lines.
extern const std::array<PassageRow, 2> kPassageRows;

// The row's passage in the analysis; none without an analysis or when the analysis found none.
std::optional<Passage> row_passage(const PassageRow& row, const TrackAnalysis* analysis);

// Whether the chip loops the current selection: both present and equal in start, end and loudness.
bool passage_is_active(const std::optional<Passage>& passage, const std::optional<Passage>& selection);

// The labelled chip: a medium kit button with the label in the 12-point proportional font and the icon,
// accent and tint in the chip's colour; not selected (the caller sets that).
ui_kit::ButtonSpec passage_chip_button(std::string_view label, ui_kit::IconId icon, toolkit::Color32 colour);

// The width the chips of the present passages take in the region, each with the row's item spacing: 28
// points each in icon form, the labelled button's measured width otherwise; 0 without an analysis.
float passage_chips_width(const toolkit::Ui& region, const StudioView& view, bool icon_form);

}  // namespace veltrane::app
