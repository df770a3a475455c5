/*
 * Draws a card as a framed surface and, when it is interactive, makes the whole surface one
 * clickable item. A plain card goes from show_card straight to show_card_frame, which takes its
 * colours and margins from the card_look functions, runs the header and content inside the frame
 * and paints the overlay last. An interactive card wraps that same call: it draws with the hover
 * flag and senses in the rectangle that the previous frame left in context memory, then stores new
 * values for the next. Hover colours therefore follow the pointer one frame late.
 */
#include "ui_kit/components/card/card.h"

#include <algorithm>

#include "toolkit/ui/frame.h"
#include "toolkit/ui/interaction.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/controls/control_colours.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/fonts/heading_font.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/painters/surface_painters.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

constexpr float kTile = 28.0f;
constexpr float kTileIcon = 14.5f;
constexpr float kTrailingWidth = 76.0f;
// Floor of the text column: with trailing content and 120 points left, 120 - 76 = 44 is raised to
// 80.
constexpr float kMinTextWidth = 80.0f;
constexpr float kHeaderGap = 10.0f;

// A label wrapped at the region's width in a font of the caller's.
void wrapped_text(toolkit::Ui& region, const std::string& text, const toolkit::FontId& font, toolkit::Color32 colour) {
    // Space is allocated even when the region is not visible, so the layout stays the same and
    // only the painting is skipped. The size is read before the galley is moved away.
    const toolkit::Painter painter = region.painter();
    auto galley = painter.layout(toolkit::LayoutJob::simple(text, font, colour, region.available_size().x));
    const toolkit::Response r = region.allocate_exact_size(galley->size(), toolkit::Sense::hover());
    if (region.is_visible()) painter.galley(r.rect.min, std::move(galley));
}

void paint_tile(const toolkit::Painter& painter, const toolkit::Rect& tile, IconId icon, const KitTheme& theme) {
    painter.rect_filled(tile, toolkit::CornerRadius::same(7), mix_colours(theme.surface, theme.accent, theme.dark ? 0.14f : 0.09f));
    paint_inner_highlight(painter, tile, 7, 7, theme.dark ? toolkit::Color32{16, 16, 16, 16} : toolkit::Color32{95, 95, 95, 95});
    const toolkit::Vec2 c = toolkit::rect_center(tile);
    paint_icon(icon, painter, toolkit::expand_rect(toolkit::Rect{c, c}, kTileIcon * 0.5f),
               mix_colours(theme.accent_strong, theme.text, 0.28f));
}

// An explicit id is combined with the region's id, so two interactive cards in one region need
// different ones. Without it the title is part of the id: after a title change, the stored hover
// flag and rectangle are no longer found.
toolkit::WidgetId card_id(const toolkit::Ui& region, const CardOptions& options) {
    if (options.id != 0) return region.id().child_number(options.id);
    return region.next_auto_id().child(options.title ? *options.title : "card");
}

// Holds references to show_card's arguments, so it must not outlive that call. hover stays 0 for a
// card that is not interactive.
struct CardFrameParts {
    const CardOptions& options;
    const CardContent& trailing;
    const CardContent& content;
    KitTheme theme;
    bool gap_after_header = false;
    float hover = 0.0f;
};

// The framed card and its content; returns the frame's response.
toolkit::Response show_card_frame(toolkit::Ui& region, const CardFrameParts& parts) {
    const CardOptions& o = parts.options;
    const KitTheme& theme = parts.theme;
    const CardColours colours = card_colours(theme, o.raised, o.bordered, o.selected, parts.hover);
    const toolkit::Margin margins = card_padding(o.padding, theme.comfortable);
    toolkit::Frame frame = toolkit::Frame::none();
    frame.fill = colours.fill;
    frame.stroke = {1.0f, colours.stroke};
    frame.corner_radius = toolkit::CornerRadius::same(o.corner_radius);
    frame.inner_margin = margins;
    if (o.raised) frame.shadow = card_shadow(theme.dark);
    const bool horizontal = region.layout().is_horizontal();
    // An icon alone makes no header.
    const bool has_header = o.title || o.subtitle || parts.trailing;

    auto [response, unused] = frame.show(region, [&](toolkit::Ui& inner) {
        inner.with_layout(toolkit::Layout::top_down(toolkit::Align::Min), [&](toolkit::Ui& body) {
            // A fixed width pins both limits. Without one, a card in a column fills the available
            // width, while one in a row shrinks to its content.
            if (o.width) {
                const float w = card_inner_width(*o.width, margins.left + margins.right, body.available_size().x);
                body.set_max_width(w);
                body.set_min_width(w);
            } else if (!horizontal) {
                body.set_min_width(body.available_size().x);
            }
            if (o.min_height) body.set_min_height(card_inner_min_height(*o.min_height, margins.top + margins.bottom));
            if (has_header) {
                show_card_header(body, o, parts.trailing);
                if (parts.gap_after_header) body.add_space(kHeaderGap);
            }
            parts.content(body);
        });
    });
    (void)unused;
    // Runs after the frame because the card's rectangle is known only once the content is laid
    // out; the overlay therefore lies over the content.
    paint_card_overlay(region.painter(), response.rect, frame.corner_radius, theme, o.raised, o.selected, o.outline);
    return response;
}

}  // namespace

// The floor of 40 applies to the room as well, so the result is at least 40 even when less is
// available. Above it the room is the limit: 500 with 32 of padding gives 466, cut to 300 when 300
// points are available.
float card_inner_width(float width, float horizontal_padding, float available) {
    return std::min(std::max(width - horizontal_padding - 2.0f, 40.0f), std::max(available, 40.0f));
}

float card_inner_min_height(float min_height, float vertical_padding) {
    return std::max(min_height - vertical_padding - 2.0f, 16.0f);
}

void show_card_header(toolkit::Ui& region, const CardOptions& options, const CardContent& trailing) {
    const KitTheme theme = theme_for_ui(region);
    region.allocate_ui_with_layout({region.available_size().x, kTile}, toolkit::Layout::left_to_right(toolkit::Align::Min),
                                   [&](toolkit::Ui& row) {
        if (options.icon) {
            const toolkit::Response tile = row.allocate_exact_size({kTile, kTile}, toolkit::Sense::hover());
            if (row.is_visible()) paint_tile(row.painter(), tile.rect, *options.icon, theme);
            row.add_space(5.0f);
        }
        // Measured after the tile has taken its share, so the texts wrap in what is really left.
        const float width = std::max(row.available_size().x - (trailing ? kTrailingWidth : 0.0f), kMinTextWidth);
        row.allocate_ui_with_layout({width, 0.0f}, toolkit::Layout::top_down(toolkit::Align::Min), [&](toolkit::Ui& column) {
            column.set_max_width(width);
            column.set_item_spacing({column.item_spacing().x, 2.0f});
            if (options.title) wrapped_text(column, *options.title, heading_font(column, 13.5f), theme.text);
            if (options.subtitle) {
                wrapped_text(column, *options.subtitle, {12.0f, toolkit::proportional_family()}, theme.text_muted);
            }
        });
        if (trailing) row.with_layout(toolkit::Layout::right_to_left(toolkit::Align::Center), trailing);
    });
}

toolkit::Response show_card(toolkit::Ui& region, const CardOptions& options, const CardContent& trailing,
                            bool gap_after_header, const CardContent& content) {
    const KitTheme theme = theme_for_ui(region);
    CardFrameParts parts{options, trailing, content, theme, gap_after_header, 0.0f};
    if (!options.interactive) return show_card_frame(region, parts);

    toolkit::Context& ctx = region.ctx();
    const toolkit::WidgetId id = card_id(region, options);
    const toolkit::WidgetId rect_id = id.child("rect");
    toolkit::Memory& memory = ctx.memory();
    // This frame's hover is not known yet, since sensing happens further down, so the animation
    // heads for last frame's state.
    const bool was_hovered = memory.read<bool>(id).value_or(false);
    parts.hover = animate(ctx, id.child("hover"), was_hovered ? 1.0f : 0.0f, kHoverDuration, Easing::EaseOutCubic,
                          theme.reduce_motion, true)
                      .value;
    auto [used, response] = region.scope([&](toolkit::Ui& scope) {
        scope.style_mut().interaction.selectable_labels = false;
        // The card senses where it was drawn last time before its content, so buttons inside it stay on top
        // of it; the first frame senses nothing.
        const std::optional<toolkit::Rect> last = memory.read<toolkit::Rect>(rect_id);
        toolkit::Response sensed = scope.interact(last.value_or(toolkit::nothing_at(scope.available_rect().min)), id,
                                                  toolkit::Sense::clicks());
        const toolkit::Response frame = show_card_frame(scope, parts);
        // Kept for the next frame's sensing. The response gets the new rectangle too, so the focus
        // ring and the caller see the card where it is drawn now, although the pointer was tested
        // against the old one.
        memory.write(rect_id, frame.rect);
        sensed.rect = frame.rect;
        return sensed;
    });
    (void)used;

    const std::string label = options.title ? *options.title : std::string(translate_kit_key(active_language(ctx), "card.label"));
    describe_control(region, id, toolkit::AccessRole::Button, label, options.selected);
    const bool enabled = region.is_enabled();
    memory.write(id, response.hovered);
    // This frame was drawn with the old flag, so a change needs another frame to become visible.
    if (response.hovered != was_hovered) ctx.request_repaint();
    if (response.hovered && enabled) ctx.output().cursor = toolkit::CursorIcon::PointingHand;
    if (response.has_focus && region.is_visible()) {
        // Added as int and capped before narrowing; 255 + 1 would otherwise wrap to 0 and give the
        // ring square corners.
        const uint8_t r = static_cast<uint8_t>(std::min(options.corner_radius + 1, 255));
        region.painter().add(toolkit::RectShape{toolkit::expand_rect(response.rect, 1.5f), toolkit::CornerRadius::same(r),
                                                toolkit::Color32::transparent(), {1.5f, theme.accent},
                                                toolkit::StrokeKind::Inside});
    }
    consume_activation_keys(region, response);
    return response;
}

}  // namespace veltrane::ui_kit
