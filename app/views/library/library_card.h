#pragma once
// One 30-point row of the preset library: a dark artwork strip at the left with the preset's response
// thumbnail, the name on the right (on a cream label when the preset is the loaded one) and an optional
// 28-point action button at the right end. The card is the row's widget: it senses clicks and focus on the
// row and on the button and reports both to accessibility. Keeps nothing. UI thread.

#include <optional>
#include <span>
#include <string>
#include <utility>

#include "toolkit/paint/mesh.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane {

inline constexpr float kLibraryRowHeight = 30.0f;
inline constexpr uint8_t kCardActionOff = 0;
inline constexpr uint8_t kCardActionOn = 1;
inline constexpr uint8_t kCardNoAction = 2;

struct LibraryCard {
    std::optional<toolkit::Color32> accent;  // none: the theme's strong accent
    std::string action_label;                // the action button's label and hover text
    ui_kit::IconId action_icon = ui_kit::IconId::Home;
    uint8_t action_state = kCardNoAction;    // off, on, or no action button
    toolkit::WidgetId id = toolkit::WidgetId::from_number(0);  // the button's id is this with "action"
    std::string name;
    std::span<const float> curve;  // thumbnail values, −1..1 fill the box
    std::optional<std::pair<toolkit::Color32, toolkit::Color32>> curve_colours;  // left and right of a two-colour thumbnail
    bool current = false;  // the loaded preset
    bool art = true;       // the artwork strip may be drawn
};

struct LibraryCardResponse {
    toolkit::Response row;
    std::optional<toolkit::Response> action;
};

// The colour at x of a thumbnail from `left` to `right`: first mixed toward second by the clamped share of
// the way, times `factor`.
toolkit::Color32 two_colour_ramp(float x, float left, float right, toolkit::Color32 first, toolkit::Color32 second,
                                 float factor);

LibraryCardResponse paint_library_card(const LibraryCard& card, toolkit::Ui& ui);

}  // namespace veltrane
