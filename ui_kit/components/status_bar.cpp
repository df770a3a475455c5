/*
 * Draws a one-line status strip along the bottom of a window. show_status_bar sets up the panel
 * and runs show_status_line inside it, which measures the message and the readout first, turns the
 * two widths into positions with status_line_geometry, and only then paints. Colour, icon, readout
 * text, positions and tooltip text come from functions that depend on their arguments alone, so
 * they can be checked without a context.
 */
#include "ui_kit/components/status_bar.h"

#include <algorithm>

#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/frame.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/panel.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/components/field_frame.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {

using toolkit::Color32;
using toolkit::Rect;

namespace {

constexpr float kReadoutSize = 11.0f;
constexpr float kStatusMessageSize = 11.5f;

// Shared by the measuring and the drawing in show_status_line. With two different fonts, the
// chip's width and the choice to show a tooltip would not match the text on screen.
toolkit::FontId message_font() { return {kStatusMessageSize, toolkit::proportional_family()}; }

// The chip is 21 points tall around the line's middle. The icon is 13 points wide and centred 13
// points in, so it covers 6.5 to 19.5 and ends before the message starts at 26.
void paint_chip(const toolkit::Painter& painter, const Rect& line, float chip_width, IconId icon, Color32 colour, bool dark) {
    const float cy = (line.min.y + line.max.y) * 0.5f;
    const Rect chip{{line.min.x, cy - 10.5f}, {line.min.x + chip_width, cy + 10.5f}};
    painter.rect_filled(chip, toolkit::CornerRadius::same(6), toolkit::scale_colour(colour, dark ? 0.14f : 0.11f));
    painter.rect_stroke(chip, toolkit::CornerRadius::same(6), {1.0f, toolkit::scale_colour(colour, dark ? 0.36f : 0.32f)},
                        toolkit::StrokeKind::Inside);
    paint_icon(icon, painter, centred_rect({line.min.x + 13.0f, cy}, {13.0f, 13.0f}), colour);
}

void show_readout(toolkit::Ui& region, const StatusMessage& status, const std::string& text, const Rect& line,
                  float width, const KitTheme& theme) {
    const Rect rect{{line.max.x - width, line.min.y}, line.max};
    toolkit::Ui readout = region.child_with_id(rect, toolkit::Layout::left_to_right(),
                                               toolkit::WidgetId::from_number(status.id_source).child("performance"));
    // `width` is capped at half the line, so a longer text does not fit the region; the clip keeps
    // it from painting outside.
    readout.set_clip_rect(rect);
    toolkit::Label(text).sized(kReadoutSize).coloured(theme.text_muted).show(readout);
}

}  // namespace

// Each toned kind is mixed about twice as far toward its tone in light themes as in dark ones,
// while Neutral uses one share for both.
Color32 status_kind_colour(StatusKind kind, const KitTheme& theme) {
    const bool dark = theme.dark;
    switch (kind) {
        case StatusKind::Info: return mix_colours(theme.text, theme.accent_strong, dark ? 0.35f : 0.65f);
        case StatusKind::Success: return mix_colours(theme.text, theme.success, dark ? 0.32f : 0.62f);
        case StatusKind::Warning: return mix_colours(theme.text, theme.warning, dark ? 0.38f : 0.68f);
        case StatusKind::Error: return mix_colours(theme.text, theme.danger, dark ? 0.36f : 0.72f);
        case StatusKind::Neutral: break;
    }
    // Neutral lands here, and so would a value outside the enum, so every path returns a colour.
    return mix_colours(theme.text, theme.text_muted, 0.35f);
}

std::optional<IconId> status_kind_icon(StatusKind kind) {
    switch (kind) {
        case StatusKind::Info: return IconId::Info;
        case StatusKind::Success: return IconId::CheckCircle;
        case StatusKind::Warning: return IconId::Warning;
        case StatusKind::Error: return IconId::Alert;
        case StatusKind::Neutral: break;
    }
    return std::nullopt;
}

std::string status_readout_text(const StatusMessage& status) {
    // A `right_text` that is set but empty still wins over the parts, and show_status_line then
    // shows no readout.
    if (status.right_text) return *status.right_text;
    std::string joined;
    for (const std::string& part : status.right_parts) {
        // The test looks at the text so far, not at the index, so leading empty parts add no
        // separator: "", "a", "b" gives "a · b".
        if (!joined.empty()) joined += " · ";
        joined += part;
    }
    return joined;
}

// With width 400, an icon, a readout of 100 and a message of 150: the gap is 8, the message area
// runs from 26 to 400 − 100 − 8 − 8 = 284, its room is 258, and the chip is 8 + 150 + 26 = 184
// wide.
StatusLineGeometry status_line_geometry(float width, bool has_icon, float readout_text_width, float message_width) {
    StatusLineGeometry g;
    g.readout_width = std::max(std::min(width / 2.0f, readout_text_width), 0.0f);
    // The readout takes at most half the line, so the gap falls below 8 only on lines narrower
    // than 16 points.
    g.gap = g.readout_width > 0.0f ? std::min(width - g.readout_width, 8.0f) : 0.0f;
    g.message_left = has_icon ? 26.0f : 14.0f;
    g.message_right = std::min(width, width - g.readout_width - g.gap) - 8.0f;
    g.message_room = std::max(g.message_right - g.message_left, 0.0f);
    if (has_icon) {
        // The chip wraps the message as drawn, with 26 points before it and 8 after. A cut message
        // makes it end exactly where the gap begins: in the example above, 8 + 258 + 26 = 292 =
        // 400 − 100 − 8.
        g.chip_width = std::min(8.0f + std::min(message_width, g.message_room) + 26.0f,
                                std::max(width - g.readout_width - g.gap, 0.0f));
    }
    return g;
}

std::optional<std::string> status_tooltip_text(const StatusMessage& status, float message_width, float message_room) {
    if (status.detail) return status.message + "\n" + *status.detail;
    // An overrun of up to half a point does not count as cut: with a room of 258, a width of 258.4
    // gives no tooltip and 258.6 does.
    if (message_width > message_room + 0.5f) return status.message;
    return std::nullopt;
}

toolkit::Response show_status_bar(toolkit::Context& ctx, const StatusMessage& status) {
    return show_status_bar(ctx, status, toolkit::WidgetId::from_text("lumbra-status-bar").child_number(status.id_source));
}

toolkit::Response show_status_bar(toolkit::Context& ctx, const StatusMessage& status, toolkit::WidgetId panel_id) {
    const KitTheme theme = theme_for_ctx(ctx);
    if (status.in_progress) ctx.request_repaint();
    toolkit::Frame frame;
    frame.fill = theme.surface;
    frame.inner_margin = {14.0f, 12.0f, 0.0f, 0.0f};
    toolkit::TopBottomPanel panel;
    panel.side = toolkit::PanelSide::Bottom;
    panel.id = panel_id;
    panel.exact_height = kStatusBarHeight;
    panel.frame = frame;
    const auto [response, line] = panel.show(ctx, [&](toolkit::Ui& region) { return show_status_line(region, status, theme); });
    (void)line;
    const Rect& strip = response.rect;
    // Drawn after the panel because it needs the strip's final rect. The half-point offset makes
    // the 1-point line cover exactly the strip's first point row.
    ctx.layer_painter(toolkit::LayerId::background())
        .line_segment({strip.min.x, strip.min.y + 0.5f}, {strip.max.x, strip.min.y + 0.5f}, {1.0f, theme.border});
    return response;
}

toolkit::Response show_status_line(toolkit::Ui& region, const StatusMessage& status, const KitTheme& theme) {
    const toolkit::Vec2 available = region.available_size();
    const toolkit::Response response = region.allocate_exact_size(
        {std::max(available.x, 0.0f), std::max(std::min(available.y, kStatusBarHeight), 0.0f)}, toolkit::Sense::hover());
    // Described before the visibility test and with the full message, so assistive tools get the
    // whole text even when the painted one is cut or skipped.
    toolkit::AccessNode node;
    node.id = response.id;
    node.role = toolkit::AccessRole::Label;
    node.label = status.message;
    node.enabled = region.is_enabled();
    region.ctx().describe(std::move(node));

    const Rect& line = response.rect;
    const toolkit::Painter painter = region.painter();
    const Color32 colour = status_kind_colour(status.kind, theme);
    const std::optional<IconId> icon = status_kind_icon(status.kind);
    const float message_width = painter.layout_no_wrap(status.message, message_font(), {})->size().x;
    const std::string readout = status_readout_text(status);
    const float readout_width =
        readout.empty() ? 0.0f : painter.layout_no_wrap(readout, {kReadoutSize, toolkit::proportional_family()}, {})->size().x;
    const StatusLineGeometry g = status_line_geometry(line.width(), icon.has_value(), readout_width, message_width);

    // Only painting is skipped for a hidden or clipped line; the space, the response and the
    // tooltip below do not depend on it.
    if (region.is_visible() && toolkit::rects_intersect(line, region.clip_rect())) {
        if (g.readout_width > 0.0f) show_readout(region, status, readout, line, g.readout_width, theme);
        const float cy = (line.min.y + line.max.y) * 0.5f;
        if (!icon) painter.circle_filled({line.min.x + 3.5f, cy}, 3.2f, colour);
        else if (g.chip_width > 20.0f) paint_chip(painter, line, g.chip_width, *icon, colour, theme.dark);
        if (g.message_room > 4.0f) {
            const auto text = layout_text_elided(painter, status.message, message_font(), g.message_room);
            const float x0 = line.min.x + g.message_left;
            painter.with_clip_rect({{x0, line.min.y}, {line.min.x + g.message_right, line.max.y}})
                .galley({x0, cy - text->size().y / 2.0f}, text, colour);
        }
    }
    if (const auto tooltip = status_tooltip_text(status, message_width, g.message_room)) {
        toolkit::show_hover_text(region, response, *tooltip);
    }
    return response;
}

}  // namespace veltrane::ui_kit
