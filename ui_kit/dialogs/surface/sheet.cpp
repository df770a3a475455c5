/*
 * Lays out the three sections stacked in a sheet card: an optional header band, a scrolling body
 * and a footer band. The header returns its height and the body's top margin, from which the
 * caller works out the body's height limit before running the body. The footer comes last, so its
 * height is not yet known at that point; it is measured, stored under the footer id and used by
 * the next frame. Close buttons report through a flag the caller owns.
 */
#include "ui_kit/dialogs/surface/sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numbers.h"
#include "toolkit/ui/frame.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/scroll_area.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/dialogs/sheet_chrome.h"
#include "ui_kit/dialogs/sheet_surfaces.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Ui;

// The sheet's content width subtracts this margin twice (its 44), so the two must change together.
constexpr float kSideMargin = 22.0f;
constexpr uint8_t kSheetRadius = kSheetCornerRadius;

void fix_width(Ui& region, float width) {
    region.set_min_width(width);
    region.set_max_width(width);
}

// A strip `width` wide and 1 high with a 1-point line through its middle in the border token.
void divider(Ui& region, float width, const KitTheme& theme) {
    // Allocated even when nothing is painted, so invisible passes measure the same height.
    const toolkit::Rect r = region.allocate_space({width, 1.0f});
    if (!region.is_visible()) return;
    const float y = (r.min.y + r.max.y) * 0.5f;
    region.painter().line_segment({r.min.x, y}, {r.max.x, y}, {1.0f, theme.border});
}

// A vertical margin as the frame takes it: clamped to −128..127 and truncated to whole points.
float whole_margin(float m) { return static_cast<float>(saturating_cast<int8_t>(m)); }

}  // namespace

void sheet_close_button(Ui& region, const SheetSpec& spec, bool& close) {
    IconButtonOptions options;
    options.glyph = IconId::Close;
    options.label = std::string(spec.close_label);
    // The flag is set but not cleared here, so a request made earlier in the frame survives.
    if (icon_button(region, options).clicked) close = true;
}

void sheet_title_row(Ui& region, const SheetSpec& spec, const KitTheme& theme, float width, bool& close) {
    // The 38 is the band's left margin of 22 plus its right margin of 16: a sheet 520 wide has a
    // row of 482.
    const float row_width = std::max(width - 38.0f, 40.0f);
    region.allocate_ui_with_layout({row_width, 38.0f}, toolkit::Layout::left_to_right(toolkit::Align::Center), [&](Ui& row) {
        fix_width(row, row_width);
        const SheetHeaderRowSpec row_spec{spec.icon, spec.tone_or_corner_close, spec.header_close, width};
        sheet_header_row(
            row, theme, row_spec,
            [&](Ui& column, float column_width) {
                sheet_title_column(column, column_width, spec.title, spec.subtitle, theme.text, theme.text_muted);
            },
            [&](Ui& end) { sheet_close_button(end, spec, close); });
    });
}

SheetHeaderBand sheet_header_band(Ui& region, const SheetSpec& spec, const KitTheme& theme, float width, bool& close) {
    // A bare card takes no header height, and its body starts with the larger top margin of 22.
    if (spec.chrome != kSheetHeaderChrome) return {0.0f, 22.0f};
    toolkit::Frame band = toolkit::Frame::none();
    band.fill = theme.dark ? mix_colours(theme.raised, theme.surface, 0.24f) : theme.raised;
    band.inner_margin = {kSideMargin, 16.0f, 16.0f, 14.0f};
    // Rounded at the top to follow the card, square at the bottom where the divider and body join
    // it.
    band.corner_radius = {kSheetRadius, kSheetRadius, 0, 0};
    const auto shown = band.show(region, [&](Ui& inner) { sheet_title_row(inner, spec, theme, width, close); });
    divider(region, width, theme);
    // The extra 1 is the divider, which is drawn outside the measured band.
    return {shown.first.rect.height() + 1.0f, 14.0f};
}

void sheet_title_column(Ui& region, float column_width, std::string_view title, std::optional<std::string_view> subtitle,
                        toolkit::Color32 text, toolkit::Color32 muted) {
    // Fixing both limits makes long titles wrap at the column's edge instead of widening the row.
    fix_width(region, column_width);
    region.set_item_spacing({region.item_spacing().x, 2.0f});
    toolkit::Label(std::string(title)).wrapped(true).sized(15.5f).made_strong().coloured(text).show(region);
    if (subtitle) toolkit::Label(std::string(*subtitle)).wrapped(true).sized(12.0f).coloured(muted).show(region);
}

void sheet_body(Ui& region, const SheetBodyLayout& layout, toolkit::Vec2 saved_spacing, const SheetEntrance& entrance,
                SheetBodyContent body) {
    toolkit::Frame frame = toolkit::Frame::none();
    frame.inner_margin = {kSideMargin, kSideMargin, whole_margin(layout.top_margin), whole_margin(layout.bottom_margin)};
    sheet_frame_content(region, frame, [&](Ui& inner) {
        // The section stack set vertical spacing to zero; the dialog's content gets its own
        // spacing back.
        inner.set_item_spacing(saved_spacing);
        fix_width(inner, layout.content_width);
        toolkit::ScrollArea scroll;
        scroll.id_salt = layout.sheet_id.child("dk-body-scroll");
        scroll.max_height = layout.max_height;
        // No minimum, so the view can shrink to a height limit as low as 40.
        scroll.min_scrolled_height = 0.0f;
        scroll.show(inner, [&](Ui& content) {
            content.set_item_spacing(saved_spacing);
            // Uses the width the scroll area offers, which need not equal the layout's content
            // width.
            fix_width(content, content.available_size().x);
            body(content, entrance);
        });
    });
}

// A band 54 high becomes 55 with its divider and is remembered as 58; a band 70 high is remembered
// as 71.
float remembered_footer_height(float frame_height) { return std::max(frame_height + 1.0f, kMinFooterHeight); }

void sheet_footer(Ui& region, const SheetFooterLayout& layout, toolkit::Vec2 saved_spacing, const KitTheme& theme,
                  SheetFooterContent footer) {
    divider(region, layout.width, theme);
    toolkit::Frame band = toolkit::Frame::none();
    band.fill = theme.dark ? mix_colours(theme.background, theme.surface, 0.48f) : theme.surface;
    band.inner_margin = {kSideMargin, kSideMargin, 13.0f, 13.0f};
    band.corner_radius = {0, 0, kSheetRadius, kSheetRadius};
    const auto shown = band.show(region, [&](Ui& inner) {
        inner.set_item_spacing(saved_spacing);
        // With the vertical margins of 13 each, a row at the minimum of 28 makes a band of 54.
        const float row_height = std::max(inner.style().spacing.interact_size.y, 28.0f);
        inner.allocate_ui_with_layout({layout.content_width, row_height}, inner.layout(), [&](Ui& row) {
            row.set_max_width(layout.content_width);
            footer(row);
            // Once the row holds something, so the band spans the card whatever the footer holds.
            row.set_min_width(layout.content_width);
        });
    });
    // The presenter reads the remembered height in the next frame: a changed footer settles one frame later.
    const float measured = remembered_footer_height(shown.first.rect.height());
    // The tolerance stops repaints once the height settles: with 58 remembered, 58.4 is ignored,
    // while 71 is stored and asks for another frame.
    if (std::fabs(measured - layout.remembered_height) > 0.5f) {
        toolkit::Context& ctx = region.ctx();
        ctx.memory().write(layout.footer_id, measured);
        ctx.request_repaint();
    }
}

}  // namespace veltrane::ui_kit
