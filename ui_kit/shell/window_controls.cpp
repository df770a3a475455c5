/*
 * Lays out the window buttons in one row, senses each of them and draws them. show_window_controls
 * reserves the strip, then walks kStripOrder; each button gets its hit rectangle, its response, an
 * accessibility node, its painting and its hover text before a click is acted on.
 * paint_window_control turns the response into disc, outline, focus ring and glyph. The union of
 * the hit rectangles is stored with the frame number, and hit_test_window_edges reads it back, so
 * the strip has to be shown earlier in the frame than the edge test.
 */
#include "ui_kit/shell/window_controls.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ui/access_records.h"
#include "toolkit/ui/interaction.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/shell/window_edges.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

constexpr Color32 kInactiveColour = Color32::from_rgb(0x55, 0x55, 0x5C);
// Black at partial alpha, so a glyph darkens the disc beneath it and needs no colour of its own
// for each button.
constexpr Color32 kGlyphColour = Color32::from_premultiplied(0, 0, 0, 145);

// Left to right.
constexpr WindowControlKind kStripOrder[] = {WindowControlKind::Minimize, WindowControlKind::Maximize,
                                             WindowControlKind::Close};

// Takes a channel to 80 %: 255 becomes 204 and 95 becomes 76. The clamp bounds are long because
// std::lround returns long and std::clamp needs one type for all its arguments.
uint8_t shade(uint8_t channel) { return static_cast<uint8_t>(std::clamp(std::lround(channel * 0.8f), 0L, 255L)); }

void paint_control_glyph(const toolkit::Painter& painter, WindowControlKind kind, bool maximized, Vec2 c) {
    switch (kind) {
        case WindowControlKind::Close: {
            const Stroke stroke{1.1f, kGlyphColour};
            painter.line_segment({c.x - 2.25f, c.y - 2.25f}, {c.x + 2.25f, c.y + 2.25f}, stroke);
            painter.line_segment({c.x - 2.25f, c.y + 2.25f}, {c.x + 2.25f, c.y - 2.25f}, stroke);
            break;
        }
        case WindowControlKind::Minimize:
            painter.line_segment({c.x - 2.65f, c.y}, {c.x + 2.65f, c.y}, Stroke{1.2f, kGlyphColour});
            break;
        case WindowControlKind::Maximize: {
            // Arrows to the top-left and bottom-right corners; inwards while maximized.
            const float g = maximized ? 0.55f : 2.45f;
            // g is the offset of each triangle's right-angled corner from the centre, f that of
            // its two other points. With g = 2.45 the corner lies far out and the arrows point
            // away from the centre; swapping the two values puts it 0.55 from the centre, so they
            // point inwards.
            const float f = maximized ? 2.45f : 0.55f;
            const auto triangle = [&](std::vector<Vec2> points) {
                toolkit::PathShape path;
                path.points = std::move(points);
                path.closed = true;
                path.fill = kGlyphColour;
                painter.add(std::move(path));
            };
            triangle({{c.x - g, c.y - f}, {c.x - g, c.y - g}, {c.x - f, c.y - g}});
            triangle({{c.x + g, c.y + f}, {c.x + g, c.y + g}, {c.x + f, c.y + g}});
            break;
        }
    }
}

}  // namespace

// The order of this list is a contract: show_window_controls picks the texts by index, 0 for close
// up to 3 for restore.
WindowControlTexts window_control_texts(LanguageCode language) {
    return {std::string(translate_kit_key(language, "window.close")),
            std::string(translate_kit_key(language, "window.minimize")),
            std::string(translate_kit_key(language, "window.maximize")),
            std::string(translate_kit_key(language, "window.restore"))};
}

// The id comes from a fixed text and the enum value, not from the region or the place in the
// strip, so reordering kStripOrder leaves each button's id as it was.
toolkit::WidgetId window_control_id(WindowControlKind kind) {
    return toolkit::WidgetId::from_text("ostrel-window-control").child_number(static_cast<uint64_t>(kind));
}

Color32 window_control_colour(WindowControlKind kind, bool active) {
    if (!active) return kInactiveColour;
    switch (kind) {
        case WindowControlKind::Close: return Color32::from_rgb(0xFF, 0x5F, 0x57);
        case WindowControlKind::Minimize: return Color32::from_rgb(0xFE, 0xBC, 0x2E);
        case WindowControlKind::Maximize: return Color32::from_rgb(0x28, 0xC8, 0x40);
    }
    // Reached only by a value outside the enum.
    return kInactiveColour;
}

void paint_window_control(const toolkit::Painter& painter, const KitTheme& theme, const Rect& rect,
                          WindowControlKind kind, bool maximized, bool active, bool row_hovered,
                          const toolkit::Response& button) {
    Color32 colour = window_control_colour(kind, active);
    // A held button is both darker and slightly see-through: the close red (255, 95, 87) becomes
    // (204, 76, 70) at alpha 204, which is 80 %.
    if (button.is_pointer_button_down_on) colour = Color32::from_unmultiplied(shade(colour.r), shade(colour.g), shade(colour.b), 204);
    const Vec2 centre{(rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f};
    painter.circle_filled(centre, kWindowControlRadius, colour);
    painter.circle_stroke(centre, kWindowControlRadius,
                          Stroke{0.75f, Color32::from_premultiplied(0, 0, 0, active ? 36 : 24)});
    if (button.has_focus) painter.circle_stroke(centre, 5.5f, Stroke{1.5f, theme.text});
    // Hovering the strip reveals the glyphs of all the buttons together, while keyboard focus
    // reveals only the focused button's.
    if (row_hovered || button.hovered || button.has_focus) paint_control_glyph(painter, kind, maximized, centre);
}

bool show_window_controls(toolkit::Ui& region, const KitTheme& theme, bool maximized, bool active,
                          const WindowControlTexts& texts) {
    toolkit::Context& ctx = region.ctx();
    // The strip itself senses only hovering; clicks belong to the separate interactions made in
    // the loop.
    const toolkit::Response strip =
        region.allocate_exact_size({kWindowControlsWidth, kWindowControlsHeight}, toolkit::Sense::hover());
    const float cy = (strip.rect.min.y + strip.rect.max.y) * 0.5f;
    const toolkit::Painter painter = region.painter();
    bool close_requested = false;
    Rect controls;
    for (size_t i = 0; i < std::size(kStripOrder); ++i) {
        const WindowControlKind kind = kStripOrder[i];
        // The centres lie 6.5, 27.5 and 48.5 points from the strip's left edge, so the last disc
        // ends at 48.5 + 6.5 = 55, exactly the strip's width.
        const float cx = strip.rect.min.x + kWindowControlPitch * static_cast<float>(i) + kWindowControlRadius;
        // Neighbours are 21 points apart and 20 wide, which leaves a gap of one point and no
        // overlap. The first and last rectangles reach 3.5 points beyond the strip's sides.
        const Rect hit{{cx - 10.0f, cy - 13.0f}, {cx + 10.0f, cy + 13.0f}};
        // The buttons sit in a row: the union runs from the first one's corner to the last one's.
        if (i == 0) controls.min = hit.min;
        controls.max = hit.max;
        const toolkit::Response button = toolkit::interact(
            ctx, {window_control_id(kind), hit, region.clip_rect(), region.layer(), toolkit::Sense::clicks(), true});

        const std::string& text = kind == WindowControlKind::Close      ? texts[0]
                                  : kind == WindowControlKind::Minimize ? texts[1]
                                  : maximized                           ? texts[3]
                                                                        : texts[2];
        toolkit::AccessNode node;
        node.id = button.id;
        node.role = toolkit::AccessRole::Button;
        node.label = text;
        node.enabled = true;
        ctx.describe(std::move(node));
        // Only the painting depends on visibility; sensing, the accessibility node and the stored
        // rectangle do not.
        if (region.is_visible())
            paint_window_control(painter, theme, hit, kind, maximized, active, strip.contains_pointer, button);
        toolkit::show_hover_text(region, button, text);

        if (!button.clicked) continue;
        switch (kind) {
            case WindowControlKind::Minimize: ctx.send_viewport_command(toolkit::viewport_command::Minimize{true}); break;
            // The command carries the wanted state, so one button both maximises and restores.
            case WindowControlKind::Maximize: ctx.send_viewport_command(toolkit::viewport_command::Maximize{!maximized}); break;
            case WindowControlKind::Close: close_requested = true; break;
        }
    }
    // Stored on every call, clicked or not, because the edge test ignores a rectangle from another
    // frame.
    store_window_controls_rect(ctx, controls);
    return close_requested;
}

}  // namespace veltrane::ui_kit
