/*
 * Builds the rows and panels of dialog bodies: each function settles sizes, spacing and colours,
 * opens a child region and runs the caller's content in it before returning. Rows of fixed height
 * go through fixed_row and from there to sized_region, while heading rows use top_aligned_row.
 * Values are passed to the content by reference to locals, so the content must not keep them after
 * it returns. Clicks come back through a bool that the content or the button raises during the
 * call.
 */
#include "ui_kit/dialogs/dialog_rows.h"

#include <algorithm>

#include "toolkit/ui/frame.h"
#include "ui_kit/button/button.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Align;
using toolkit::Layout;
using toolkit::Ui;

constexpr uint8_t kDangerTone = 4;
constexpr uint8_t kDetailRadius = 9;

// A fixed-height row at least `min_width` wide.
void fixed_row(Ui& region, float min_width, float height, Layout layout, RegionContent content) {
    // The minimum wins over the space there is: with 100 points available and a minimum of 160,
    // the row is 160 wide and extends past the region.
    sized_region(region, {std::max(region.available_size().x, min_width), height}, layout, content);
}

}  // namespace

void show_sheet_message(Ui& region, const KitTheme& theme, const SheetMessageTexts& texts, uint8_t tone,
                        bool show_footer, const SheetMessageContents& contents) {
    // The text width is taken before the row is opened, from the full region: 400 points available
    // give 312, while 200 would give 112 and are raised to 160.
    const SheetMessageHeading heading{theme,
                                      tone == kDangerTone ? IconId::Alert : IconId::Warning,
                                      tone,
                                      std::max(region.available_size().x - 42.0f - 14.0f - 32.0f, 160.0f),
                                      texts.title,
                                      texts.message,
                                      theme.text,
                                      theme.text_muted};
    top_aligned_row(region, [&](Ui& row) { contents.heading(row, heading); });
    // Presence is tested, not length, so a detail that holds an empty string still opens the
    // panel.
    if (texts.detail || texts.further_detail) {
        region.add_space(14.0f);
        const SheetMessageDetail detail{texts.detail, texts.further_detail, theme.text, theme.text_muted};
        show_detail_panel(region, theme, [&](Ui& panel) { contents.detail(panel, detail); });
    }
    if (show_footer) {
        region.add_space(12.0f);
        const SheetMessageFooter footer{theme.text_muted, theme.accent_strong};
        centred_row(region, [&](Ui& row) { contents.footer(row, footer); });
    }
}

void show_detail_panel(Ui& region, const KitTheme& theme, RegionContent content) {
    toolkit::Frame frame;
    frame.inner_margin = {14.0f, 14.0f, 11.0f, 11.0f};
    frame.fill = theme.dark ? theme.surface : theme.background;
    frame.corner_radius = toolkit::CornerRadius::same(kDetailRadius);
    // The outline has to wait for this call, since the panel's rectangle is known only once the
    // content has been laid out. Drawing the stroke inside that rectangle keeps the outline within
    // the panel's bounds.
    const auto [response, ignored] = frame.show(region, content);
    region.painter().rect_stroke(response.rect, toolkit::CornerRadius::same(kDetailRadius), {1.0f, theme.border},
                                 toolkit::StrokeKind::Inside);
}

void show_heading_row(Ui& region, const KitTheme& theme, ContentRef<void(Ui&, const HeadingRowColours&)> content) {
    const HeadingRowColours colours{theme.text, mix_colours(theme.text, theme.text_muted, 0.22f)};
    top_aligned_row(region, [&](Ui& row) { content(row, colours); });
}

float show_trace_line(Ui& region, float gutter_width, float row_width, std::string_view number, std::string_view text,
                      ContentRef<void(Ui&, std::string_view)> gutter,
                      ContentRef<void(Ui&, float, std::string_view)> line) {
    // With the item spacing at zero, the 11 points added below are the whole gap between gutter
    // and text. The setting is made on the caller's region, and nothing here restores it.
    set_horizontal_spacing(region, 0.0f);
    float gutter_right = 0.0f;
    sized_region(region, {gutter_width, 15.0f}, Layout::right_to_left(Align::Min), [&](Ui& cell) {
        gutter(cell, number);
        gutter_right = cell.max_rect().max.x;
    });
    region.add_space(11.0f);
    // The 16 points taken off are 5 more than the gap, so the text stops short of the row's end: a
    // row of 300 with a gutter of 40 gives 244, and 40 + 11 + 244 ends at 295. A row of 120 would
    // leave 64, so the floor of 80 applies and the column passes the row's end.
    const float text_width = std::max(row_width - gutter_width - 16.0f, 80.0f);
    region.with_layout(Layout::top_down(Align::Min), [&](Ui& column) { line(column, text_width, text); });
    return gutter_right;
}

void show_content_row(Ui& region, ContentRef<void(Ui&, const KitTheme&)> content) {
    const KitTheme theme = theme_for_ui(region);
    fixed_row(region, 160.0f, 26.0f, Layout::left_to_right(Align::Center), [&](Ui& row) { content(row, theme); });
}

bool show_click_row(Ui& region, ContentRef<void(Ui&, ClickRowValues&)> content) {
    const KitTheme theme = theme_for_ui(region);
    bool clicked = false;
    // The flag is held by reference, so what the content writes to values.clicked lands in the
    // local that is returned.
    ClickRowValues values{theme.text_muted, theme.accent_strong, clicked};
    fixed_row(region, 120.0f, 28.0f, Layout::right_to_left(Align::Center), [&](Ui& row) { content(row, values); });
    return clicked;
}

void show_location_row(Ui& region, std::string_view button_label, bool& clicked,
                       ContentRef<void(Ui&, float column_width)> column) {
    fixed_row(region, 160.0f, 36.0f, Layout::right_to_left(Align::Center), [&](Ui& row) {
        set_horizontal_spacing(row, 10.0f);
        ButtonSpec button;
        button.label = std::string(button_label);
        button.size = ControlSize::Small;
        button.style = ControlStyle::Ghost;
        button.leading_icon = IconId::FolderOpen;
        // Only ever raised here, so a caller can pass one flag through several rows and must clear
        // it itself beforehand.
        if (show_button(row, button).clicked) clicked = true;
        // Measured after the button has been placed, so the column gets just what the button and
        // the 10-point spacing leave over.
        const float width = std::max(row.available_size().x, 60.0f);
        sized_region(row, {width, 36.0f}, Layout::top_down(Align::Min), [&](Ui& text) { column(text, width); });
    });
}

}  // namespace veltrane::ui_kit
