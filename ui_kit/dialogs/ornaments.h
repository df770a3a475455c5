#pragma once
// The sheets' small ornaments beside the icon tile: the tag pill (a rounded label in a tone, with an
// optional icon and a pulsing dot) and the one-point divider. They keep no state and request no repaints:
// the caller drives the dot's phase. UI thread.

#include <string_view>

#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/icon_tile.h"

namespace veltrane::ui_kit {

struct TagPillSpec {
    IconId icon = kNoIconId;  // kNoIconId: none
    IconTone tone = kToneNeutral;
    bool dot = false;
    float phase = 0.0f;  // the dot's pulse: one pulse per unit
};

// The pill's width for a text `text_width` wide: the text, 16 with an icon, and 29 with the dot or 16
// without; at least 28.
float tag_pill_width(float text_width, bool icon, bool dot);

// Allocates exactly the pill (22 high, hover sensing only) and paints it with the text in 11-point
// monospace.
void show_tag_pill(toolkit::Ui& region, const KitTheme& theme, std::string_view text, const TagPillSpec& spec);

// Allocates exactly the available width (at least 1) × 1 point and fills it with the border colour.
void show_divider(toolkit::Ui& region, const KitTheme& theme);

}  // namespace veltrane::ui_kit
