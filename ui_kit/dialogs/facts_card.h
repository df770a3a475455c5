#pragma once
// The facts card: a framed list of label and value pairs ("Version", "Build", …), optionally closed by a
// location row with a folder path and "Open Folder". Drawn each frame from the caller's data; keeps only
// the rows' hover fades in the toolkit's temporary memory. What "Open Folder" opens is the caller's.
// UI thread.

#include <optional>
#include <span>
#include <string_view>

#include "toolkit/ui/ui.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

struct DialogTexts;

struct Fact {
    std::string_view label;
    std::string_view value;
    bool monospace = false;
};

struct FactLocation {
    std::string_view caption;
    std::string_view path;  // the whole path; shown from "~" under a home folder
};

// Borrowed for the call.
struct FactsCard {
    toolkit::WidgetId id = toolkit::WidgetId::from_text("dk-facts");
    std::span<const Fact> facts;
    std::optional<FactLocation> location;
};

// Draws the card (nothing without facts and location); true when "Open Folder" was clicked this frame.
bool show_facts_card(toolkit::Ui& region, const KitTheme& theme, const FactsCard& card, const DialogTexts& texts);

// One 28-point row: the label at the left in the muted colour, the value right-aligned (or, when too long,
// shortened with "…" and shown whole in a tooltip), a hover fill.
void fact_row(toolkit::Ui& region, const KitTheme& theme, toolkit::WidgetId id, std::string_view label,
              std::string_view value, bool monospace);

// The 1-point rule between rows, 12 points in from both sides.
void fact_divider(toolkit::Ui& region, const KitTheme& theme);

// The caption and the path (shortened from "~", the whole path in a tooltip) beside a small quiet "Open
// Folder" button; true when the button was clicked.
bool location_row(toolkit::Ui& region, const KitTheme& theme, const FactLocation& location, const DialogTexts& texts);

}  // namespace veltrane::ui_kit
