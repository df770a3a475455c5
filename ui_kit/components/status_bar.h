#pragma once
// The status bar: the 29-point strip at the bottom of the window that says in one line what just
// happened, toned by its kind, with a short secondary readout at its right end. The caller keeps the
// status record and passes it every frame; nothing is kept in memory. UI thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/context.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

enum class StatusKind : uint8_t { Neutral = 0, Info = 1, Success = 2, Warning = 3, Error = 4 };

struct StatusMessage {
    std::optional<std::string> detail;      // shown in the tooltip under the message
    std::optional<std::string> right_text;  // the readout; none: `right_parts` joined by " · "
    std::string message;                    // one line
    std::vector<std::string> right_parts;
    uint64_t id_source = 0;  // the strip's id, and with "performance" the readout's region
    StatusKind kind = StatusKind::Neutral;
    bool in_progress = false;  // repaint continuously while set
};

inline constexpr float kStatusBarHeight = 29.0f;

// The message's colour: the theme's text mixed toward the kind's tone.
toolkit::Color32 status_kind_colour(StatusKind kind, const KitTheme& theme);
// The kind's icon; none for Neutral, which shows a dot.
std::optional<IconId> status_kind_icon(StatusKind kind);
// The readout's text: `right_text`, else the parts joined by " · ".
std::string status_readout_text(const StatusMessage& status);

// Where the parts of a status line go along a line of `width` points (x from the line's left edge).
struct StatusLineGeometry {
    float readout_width = 0.0f;  // at most half the line
    float gap = 0.0f;            // between message area and readout; 0 without a readout
    float message_left = 0.0f;
    float message_right = 0.0f;
    float message_room = 0.0f;   // the message is cut to this width; nothing is drawn at 4 or less
    float chip_width = 0.0f;     // with an icon; no chip at 20 or less
};
StatusLineGeometry status_line_geometry(float width, bool has_icon, float readout_text_width, float message_width);

// The tooltip: message and detail on two lines, else the whole message when it was cut, else none.
std::optional<std::string> status_tooltip_text(const StatusMessage& status, float message_width, float message_room);

// The strip as the window's bottom panel: a `surface` fill with a `border` line along its top, holding
// the status line. Returns the panel's response.
toolkit::Response show_status_bar(toolkit::Context& ctx, const StatusMessage& status);
// The same strip under a panel id of the caller's.
toolkit::Response show_status_bar(toolkit::Context& ctx, const StatusMessage& status, toolkit::WidgetId panel_id);

// The line itself: the kind's chip and icon (or dot), the message cut with "…" where it does not fit,
// and the readout at the right.
toolkit::Response show_status_line(toolkit::Ui& region, const StatusMessage& status, const KitTheme& theme);

}  // namespace veltrane::ui_kit
