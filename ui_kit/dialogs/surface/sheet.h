#pragma once
// The sections inside a sheet card: the header band with its title row (icon tile, title column, close
// button), the body's scroll area and the footer, whose measured height (with its divider, at least 58)
// is remembered under the footer id for the next frame's layout. Keeps no state. UI thread.
#include <optional>
#include <string_view>

#include "toolkit/ui/ui.h"
#include "ui_kit/dialogs/surface/sheet_input.h"

namespace veltrane::ui_kit {

inline constexpr float kMinFooterHeight = 58.0f;

struct SheetHeaderBand {
    float height = 0.0f;            // the band and its divider; 0 for a bare card
    float body_top_margin = 22.0f;  // 14 under a header
};

// The sheet's close button (the close icon, named by the sheet's close label); a click sets `close`.
void sheet_close_button(toolkit::Ui& region, const SheetSpec& spec, bool& close);

// The header band's row, max(W − 38, 40) wide, items centred vertically.
void sheet_title_row(toolkit::Ui& region, const SheetSpec& spec, const KitTheme& theme, float width, bool& close);

// The header band for the header chrome (nothing for a bare card).
SheetHeaderBand sheet_header_band(toolkit::Ui& region, const SheetSpec& spec, const KitTheme& theme, float width,
                                  bool& close);

// The title (15.5, strong) and the subtitle (12, muted) wrapped in a column exactly `column_width` wide.
void sheet_title_column(toolkit::Ui& region, float column_width, std::string_view title,
                        std::optional<std::string_view> subtitle, toolkit::Color32 text, toolkit::Color32 muted);

struct SheetBodyLayout {
    toolkit::WidgetId sheet_id;
    float content_width = 0.0f;
    float top_margin = 0.0f;
    float bottom_margin = 0.0f;
    float max_height = 0.0f;
};

// The body's margins and its vertical scroll area ("dk-body-scroll" under the sheet id), the content
// run with the caller's item spacing and the content width.
void sheet_body(toolkit::Ui& region, const SheetBodyLayout& layout, toolkit::Vec2 saved_spacing,
                const SheetEntrance& entrance, SheetBodyContent body);

struct SheetFooterLayout {
    float width = 0.0f;  // W
    float content_width = 0.0f;
    toolkit::WidgetId footer_id;
    float remembered_height = kMinFooterHeight;
};

// The divider, the footer band and the footer content in one row; stores the measured height when it
// differs from the remembered one by more than half a point, and asks for one repaint.
void sheet_footer(toolkit::Ui& region, const SheetFooterLayout& layout, toolkit::Vec2 saved_spacing,
                  const KitTheme& theme, SheetFooterContent footer);

// The height a footer band of this height is remembered as: with its divider, at least 58.
float remembered_footer_height(float frame_height);

}  // namespace veltrane::ui_kit
