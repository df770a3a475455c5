#pragma once
// The small layout pieces dialog bodies are built from. Each fixes the sizes, gaps, direction and colours
// of one row or panel, makes the region and runs the dialog's own content in it once (the detail and
// footer contents only when shown), handing it the values the piece settles. What the contents draw, and
// any further values they need, belong to the dialog: its lambdas capture them. Keep no state. UI thread.

#include <optional>
#include <string_view>

#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/content_ref.h"
#include "ui_kit/dialogs/dialog_layout.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// ---- Sheet message: heading row, optional detail panel, optional footer row ----

struct SheetMessageHeading {
    KitTheme theme;
    IconId icon;         // Alert for tone 4, else Warning
    uint8_t tone;
    float text_width;    // available width − 88, at least 160: room for the 42-point tile and its 14-point gap
    std::string_view title;
    std::string_view message;
    toolkit::Color32 text;
    toolkit::Color32 text_muted;
};

struct SheetMessageDetail {
    std::optional<std::string_view> first;
    std::optional<std::string_view> second;
    toolkit::Color32 text;
    toolkit::Color32 text_muted;
};

struct SheetMessageFooter {
    toolkit::Color32 text_muted;
    toolkit::Color32 accent_strong;
};

struct SheetMessageTexts {
    std::string_view title;
    std::string_view message;
    std::optional<std::string_view> detail;         // shown in the detail panel when either is present
    std::optional<std::string_view> further_detail;
};

struct SheetMessageContents {
    ContentRef<void(toolkit::Ui&, const SheetMessageHeading&)> heading;
    ContentRef<void(toolkit::Ui&, const SheetMessageDetail&)> detail;
    ContentRef<void(toolkit::Ui&, const SheetMessageFooter&)> footer;
};

// The heading row over the remaining space; 14 points down, the detail panel when a detail text is
// present; 12 points down, a centred footer row when `show_footer` is set.
void show_sheet_message(toolkit::Ui& region, const KitTheme& theme, const SheetMessageTexts& texts, uint8_t tone,
                        bool show_footer, const SheetMessageContents& contents);

// The inset panel of detail texts: margins 14 across and 11 down, corner radius 9, filled with `surface`
// when the theme handed in is dark and `background` when light, outlined in `border` after the content.
void show_detail_panel(toolkit::Ui& region, const KitTheme& theme, RegionContent content);

struct HeadingRowColours {
    toolkit::Color32 text;
    toolkit::Color32 softened;  // 22 % of the way from `text` to `text_muted`
};

// A top-aligned row over the remaining space whose content gets the text colour and a softened one.
void show_heading_row(toolkit::Ui& region, const KitTheme& theme,
                      ContentRef<void(toolkit::Ui&, const HeadingRowColours&)> content);

// ---- Technical trace line ----

// One line of a technical trace: a gutter `gutter_width` × 15 laid out right to left (the number sits
// against its right edge), 11 points of gap, then a top-down text column max(row width − gutter − 16, 80)
// wide. Returns the gutter's right edge; the separator belongs 5.5 points right of it.
float show_trace_line(toolkit::Ui& region, float gutter_width, float row_width, std::string_view number,
                      std::string_view text, ContentRef<void(toolkit::Ui&, std::string_view number)> gutter,
                      ContentRef<void(toolkit::Ui&, float text_width, std::string_view text)> line);

// ---- Rows of fixed height ----

// 26 high, at least 160 wide, left to right, centred; the content gets the theme in force.
void show_content_row(toolkit::Ui& region, ContentRef<void(toolkit::Ui&, const KitTheme&)> content);

struct ClickRowValues {
    toolkit::Color32 text_muted;
    toolkit::Color32 accent_strong;
    bool& clicked;  // starts false; the content raises it
};

// 28 high, at least 120 wide, right to left, centred. Returns the flag the content raised.
bool show_click_row(toolkit::Ui& region, ContentRef<void(toolkit::Ui&, ClickRowValues&)> content);

// 36 high, at least 160 wide, right to left: a small ghost button with the folder icon at the right end
// (raises `clicked` when clicked, else leaves it), then a top-down text column of the remaining width
// (at least 60) whose content gets that width.
void show_location_row(toolkit::Ui& region, std::string_view button_label, bool& clicked,
                       ContentRef<void(toolkit::Ui&, float column_width)> column);

}  // namespace veltrane::ui_kit
