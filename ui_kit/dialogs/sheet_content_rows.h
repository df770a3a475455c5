#pragma once
// Rows of sheet contents: a caption line with an optional right-aligned item, a choice row offering one
// action or a two-column grid of them, and an area tinted between the background and the surface. The
// actions themselves are the dialog's: the row refers to them by index. Keep no state. UI thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "toolkit/ui/ui.h"
#include "toolkit/widget_id.h"
#include "ui_kit/dialogs/content_ref.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// The only trailing-flag value that shows the caption row's trailing item.
inline constexpr uint8_t kCaptionTrailingShown = 1;

// The caption at 10.5 points in its colour; when the flag is exactly 1, a right-to-left region with items
// centred vertically runs the trailing content with the trailing text.
void caption_row_content(toolkit::Ui& region, std::string_view caption, toolkit::Color32 caption_colour,
                         uint8_t trailing_flag, std::string_view trailing_text,
                         ContentRef<void(toolkit::Ui&, std::string_view)> trailing);

struct ActionRowItem {
    toolkit::WidgetId id_source;  // the single action's widget id is derived from it with "action"
    size_t action_count = 0;
    std::optional<std::string_view> detail;  // 12 points, muted, under the head
};

struct ActionRowHead {
    KitTheme theme;
    toolkit::Color32 text;
    float text_width;  // available width − 96, at least 160
};

struct ActionGrid {
    KitTheme theme;
    float column_width;  // max(floor((d − 10) / 2), 120)
    float width;         // d: the available width, at least 200
};

// Draws one action (the dialog's `show_action_item`) at the width and reports a click on it.
using ActionItemPainter =
    ContentRef<bool(toolkit::Ui&, const KitTheme&, toolkit::WidgetId, size_t action, float width)>;

struct ActionRowContents {
    ContentRef<void(toolkit::Ui&, const ActionRowHead&)> head;
    ActionItemPainter single;                                               // exactly one action
    ContentRef<std::optional<size_t>(toolkit::Ui&, const ActionGrid&)> grid;  // two or more: the clicked one
};

// The head over the remaining space, the optional detail text 10 points under it, then 14 points under
// that the actions. Returns the index of the clicked action, or none (always none without actions).
std::optional<size_t> show_action_row(toolkit::Ui& region, const KitTheme& theme, const ActionRowItem& item,
                                      const ActionRowContents& contents);

// A nested region over the same space whose content gets the tint: `background` mixed toward `surface`
// by 0.58 in dark themes and 0.45 in light ones.
void show_tinted_area(toolkit::Ui& region, const KitTheme& theme,
                      ContentRef<void(toolkit::Ui&, const KitTheme&, toolkit::Color32 fill)> content);

}  // namespace veltrane::ui_kit
